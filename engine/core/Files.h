#pragma once
// Files kept between runs (baked meshes, the content stamp): read without throwing, replaced
// whole or not at all.
#include <string>
#include <string_view>

namespace engine {

// The whole of a regular file into `bytes`; false (never an exception) when it is missing, not
// a regular file or unreadable.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes `bytes` beside `path`, creating its folder, and renames it over `path`: a run stopped
// half-way leaves no half file under the name. "" when written, else why not (nothing left).
std::string ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace engine
