/*
 * Keeps identifiers in one process-wide map, filled from a two-level YAML file by Load or singly
 * by Set, and looked up by section and name.
 */
#include "services/settings/AdIdentifiers.h"

#include <fstream>

#include <yaml-cpp/yaml.h>

#include "services/sandbox/SandboxProfile.h"

namespace services {
namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> v;
    return v;
}
// The mark counts lines from 0, so 1 is added.
[[noreturn]] void Fail(const std::string& path, const YAML::Mark& m, const std::string& what) {
    throw ProfileError(path + ":" + std::to_string(m.line + 1) + ": " + what);
}
} // namespace

void AdIdentifiers::Load(const std::string& path) {
    Clear();
    // A file that cannot be opened is no error: the map, just cleared, stays empty.
    if (!std::ifstream(path)) return;
    YAML::Node root;
    try {
        root = YAML::LoadFile(path);
    } catch (const YAML::Exception& e) {
        Fail(path, e.mark, e.msg);
    }
    if (!root || root.IsNull()) return;
    if (!root.IsMap()) Fail(path, root.Mark(), "expected sections of name: identifier");
    for (auto section = root.begin(); section != root.end(); ++section) {
        YAML::Node entries = section->second;
        // A section left empty is null and is refused too, unlike an empty file.
        if (!entries.IsMap()) Fail(path, entries.Mark(), "section '" + section->first.Scalar() + "' must be a map");
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            YAML::Node v = it->second;
            if (!v.IsScalar()) Fail(path, v.Mark(), "'" + it->first.Scalar() + "' must be a text");
            Set(section->first.Scalar(), it->first.Scalar(), v.Scalar());
        }
    }
}

std::string AdIdentifiers::Get(const std::string& section, const std::string& name) {
    // Section "a" and name "b" are looked up as "a.b", the key Set builds. A missing entry gives
    // an empty text and is not added.
    auto it = Values().find(section + "." + name);
    return it == Values().end() ? std::string() : it->second;
}

void AdIdentifiers::Set(const std::string& section, const std::string& name, const std::string& value) {
    Values()[section + "." + name] = value;
}

void AdIdentifiers::Clear() { Values().clear(); }

} // namespace services
