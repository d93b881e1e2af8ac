/*
 * Turns YAML from a path or from memory into a node tree that has passed the limits on size, depth
 * and duplicate keys. Both entry points share Parse, which turns the library's exceptions into
 * DataError and runs the walk before handing the tree back. ReadYamlFile also checks the path
 * beforehand and demands a map at the top afterwards.
 */
#include "engine/scene/YamlFile.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <yaml-cpp/depthguard.h>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string At(const std::string& label, const YAML::Mark& m) {
    return label + ":" + std::to_string(m.line >= 0 ? m.line + 1 : 0) + ": ";
}

std::string Kind(const YAML::Node& n) {
    if (n.IsScalar()) return "a text";
    if (n.IsSequence()) return "a list";
    return "nothing";
}

// Iterative: the point is to refuse deep files before anything recurses.
void Walk(const YAML::Node& root, const std::string& label) {
    struct Item {
        YAML::Node node;
        int depth;
    };
    std::vector<Item> todo{{root, 0}};
    // Counts visits, not distinct nodes: a list of ten scalars reached through five aliases adds
    // 55.
    size_t visited = 0;
    while (!todo.empty()) {
        Item it = todo.back();
        todo.pop_back();
        // Aliases can multiply a small text into billions of values for every reader after us.
        if (++visited > kMaxYamlValues)
            throw DataError(At(label, root.Mark()) + "more than " + std::to_string(kMaxYamlValues) + " values (aliases repeated?)");
        if (it.depth > kMaxYamlDepth)
            throw DataError(At(label, it.node.Mark()) + "nested deeper than " + std::to_string(kMaxYamlDepth) + " levels");
        if (it.node.IsMap()) {
            // One set for each map, so the same key may appear again in a nested or neighbouring
            // map.
            std::set<std::string> seen;
            for (auto kv : it.node) {
                // A key read twice would silently override, or read one field twice.
                if (kv.first.IsScalar() && !seen.insert(kv.first.Scalar()).second)
                    throw DataError(At(label, kv.first.Mark()) + "duplicate key '" + kv.first.Scalar() + "'");
                todo.push_back({kv.second, it.depth + 1});
            }
        } else if (it.node.IsSequence()) {
            for (auto e : it.node) todo.push_back({e, it.depth + 1});
        }
    }
}

YAML::Node Parse(std::istream& in, const std::string& label) {
    YAML::Node doc;
    try {
        doc = YAML::Load(in);
    } catch (const YAML::DeepRecursion& e) {
        // DeepRecursion derives from YAML::Exception, so it has to be caught first to get its own
        // wording.
        throw DataError(At(label, e.mark) + "nested too deep");
    } catch (const YAML::Exception& e) {
        throw DataError(At(label, e.mark) + e.msg);
    }
    CheckYamlTree(doc, label);
    return doc;
}

} // namespace

void CheckYamlTree(const YAML::Node& doc, const std::string& label) { Walk(doc, label); }

YAML::Node ParseYamlText(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    return Parse(in, label);
}

YAML::Node ReadYamlFile(const std::string& path) {
    std::error_code ec;
    // With an error_code, status reports a failure instead of throwing. A missing path is let
    // through to the exists test below.
    fs::file_status st = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw DataError(path + ":0: cannot read the file: " + ec.message());
    if (!fs::exists(st)) throw DataError(path + ":0: no such file");
    if (fs::is_directory(st)) throw DataError(path + ":0: is a folder, not a file");
    if (!fs::is_regular_file(st)) throw DataError(path + ":0: is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ":0: cannot open the file");
    YAML::Node doc = Parse(in, path);
    // An empty file loads as a null node and is refused here with "got nothing".
    if (!doc.IsMap())
        throw DataError(At(path, doc.Mark()) + "expected a map at the top of the file, got " + Kind(doc));
    return doc;
}

} // namespace engine
