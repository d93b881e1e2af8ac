#pragma once
#include <string>

namespace app {

// Reads every file of the content folder that the game may load later: each scene of the
// build list (and bakes its navigation when it has walkable static geometry), every prefab,
// resource and animator controller, the audio and material catalogues. Project::Load and
// the type registration come first. Throws engine::DataError ("file:line: what") at the first
// bad file, so that bad content is refused before the first frame rather than when reached.
void CheckContent(const std::string& root);

} // namespace app
