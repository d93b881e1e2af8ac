#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
    std::string file;
    int line = 0;
    std::vector<std::string> words;
    std::string Where() const { return file + ":" + std::to_string(line); }
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One command a line; '#' starts a comment outside quotes; "double quotes"
// keep spaces (\" and \\ inside them). Throws ScriptError naming file:line.
std::vector<ScriptLine> ParseScript(const std::string& text, const std::string& file);
std::vector<ScriptLine> LoadScript(const std::string& path);
std::vector<std::string> SplitWords(const std::string& line, const std::string& where);

} // namespace app
