/*
 * Reads a whole file into memory, and replaces one by way of a temporary neighbour and a rename,
 * reporting failure through return values.
 */
#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::error_code ec;
    // Checked before `bytes` is touched, so a missing path or a folder leaves the caller's string
    // as it was.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    try {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return in.good() || in.eof();
    } catch (const std::exception&) { // a read error, thrown by the stream buffer
        return false;
    }
}

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name has an empty parent; a folder that cannot be made shows up below, when the
    // temporary fails to open.
    if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            fs::remove(tmp, ec);
            return "cannot write " + tmp;
        }
    }
    fs::rename(tmp, path, ec);
    if (!ec) return "";
    // Taken before the clean-up, which reuses `ec`.
    std::string why = ec.message();
    fs::remove(tmp, ec);
    return why;
}

} // namespace engine
