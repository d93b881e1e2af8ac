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
// and bytes under root) already passed with this build of the game; the stamp is written only after a full pass. A stamp
// that cannot be read as one is reported and the content checked again.
void CheckContentUnlessStamped(const std::string& root, const std::string& stampFile);

// The hash the stamp records (FNV-1a 64); nothing when a file or folder cannot be read.
std::optional<uint64_t> ContentHash(const std::string& root);

} // namespace app
