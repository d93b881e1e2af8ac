/*
 * Reads a script file and cuts it into lines of words, each line keeping its file and number so
 * that later errors can point at it.
 */
#include "app/runner/Script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

std::vector<std::string> SplitWords(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::string cur;
    // inWord is kept apart from cur so that "" still yields a word, an empty one.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            // A backslash escapes only a quote or another backslash; before other characters it
            // stays in the word.
            if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (ch == '"') {
                quoted = false;
            } else {
                cur += ch;
            }
            continue;
        }
        // Cuts inside a word too: a#b yields a, which the push after the loop still adds.
        if (ch == '#') break;
        // A quote may open in mid-word: ab"c d" is the single word abc d.
        if (ch == '"') {
            quoted = true;
            inWord = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += ch;
            inWord = true;
        }
    }
    // Lines are split one at a time, so a quote cannot run on to the next line.
    if (quoted) throw ScriptError(where + ": unterminated quote");
    if (inWord) words.push_back(cur);
    return words;
}

std::vector<ScriptLine> ParseScript(const std::string& text, const std::string& file) {
    std::vector<ScriptLine> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines as well, which keeps the numbers equal to those in the
        // file.
        ++n;
        ScriptLine sl{file, n, {}};
        sl.words = SplitWords(line, sl.Where());
        if (!sl.words.empty()) out.push_back(std::move(sl));
    }
    return out;
}

std::vector<ScriptLine> LoadScript(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw, so the failure is reported as a ScriptError.
    if (!std::filesystem::is_regular_file(path, ec))
        throw ScriptError(path + ": not a script file" + (ec ? " (" + ec.message() + ")" : std::string()));
    std::ifstream in(path);
    if (!in) throw ScriptError(path + ": cannot open the script");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), path);
}

} // namespace app
