#pragma once
#include <map>
#include <string>

namespace services {

// The SDK key and ad unit identifiers of this build: a setting beside the content,
// never scene data, so that a key is changed in one place and kept out of scenes.
class AdIdentifiers {
public:
    // Reads "<section>: {name: value}" from `path`; a missing file leaves everything empty.
    // Throws ProfileError ("file:line: what") for a file that is not such a map.
    static void Load(const std::string& path);
    // The value, or empty.
    static std::string Get(const std::string& section, const std::string& name);
    static void Set(const std::string& section, const std::string& name, const std::string& value);
    static void Clear();
};

} // namespace services
