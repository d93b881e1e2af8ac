#pragma once
#include <memory>
#include <string>

#include <yaml-cpp/yaml.h>

#include "engine/core/GameObject.h"

namespace engine {

// An object tree described in a file, made into live objects by Instantiate.
class Prefab {
public:
    Prefab(YAML::Node node, std::string file, std::string name);

    // Cached per file; throws DataError for a missing or bad file.
    static const Prefab& FromFile(const std::string& file);
    // content/prefabs/<name>.yaml
    static const Prefab& Named(const std::string& name);
    static void ClearCache();

    // A loose object tree; throws DataError.
    std::unique_ptr<GameObject> Build() const;
    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    const YAML::Node& Node() const { return node_; }

private:
    YAML::Node node_;
    std::string file_;
    std::string name_;
};

// Loadable assets under content/resources/ by path without extension.
struct Resources {
    // "LevelsHome/LevelGem" -> content/resources/LevelsHome/LevelGem.yaml; nullptr (error logged) when absent or bad.
    static const Prefab* Load(const std::string& path);
    static std::string PathOf(const std::string& path, const std::string& extension);
};

} // namespace engine
