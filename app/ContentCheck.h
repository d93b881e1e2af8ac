#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Reads every file of the content folder that the game may load later: each scene of the
// build list (and bakes its navigation when it has walkable static geometry), every prefab,
// resource and animator controller, the audio and material catalogues. Project::Load and
// the type registration come first. Throws engine::DataError ("file:line: what") at the first
// bad file, so that bad content is refused before the first frame rather than when reached.
void CheckContent(const std::string& root);

// CheckContent, skipped when `stampFile` records that this exact content (every file's path
// and bytes under root) already passed with this build of the game, or when `buildStamp` (the
// one the build wrote beside the executable; "" for none) does. Only `stampFile` is written,
// and only after a full pass. A stamp that cannot be read as one is reported and not trusted.
void CheckContentUnlessStamped(const std::string& root, const std::string& stampFile, const std::string& buildStamp = "");

// The full check whatever any stamp says, and its stamp written to `stampFile` after a pass
// (the build's check-only run); false, warned, when the stamp could not be written.
bool CheckContentAndStamp(const std::string& root, const std::string& stampFile);

// The hash the stamp records (FNV-1a 64) over the content and the executable `exe` (its size
// and time); nothing when a file or folder cannot be read.
std::optional<uint64_t> ContentHash(const std::string& root, const std::string& exe = "/proc/self/exe");

} // namespace app
