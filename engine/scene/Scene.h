#pragma once
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// The `settings:` map of the file a scene was built from (null when none).
YAML::Node SceneSettings(const Scene& scene);

// Names of the 32 layers and the tags that scene data may use (content/project.yaml).
class Project {
public:
    static void Load(const std::string& contentRoot); // throws DataError
    static void Reset();                               // built-in names only
    static const std::string& ContentRoot();

    static int NameToLayer(const std::string& name); // -1 when unknown
    static std::string LayerToName(int layer);
    static bool IsTag(const std::string& tag);
    static void AddTag(const std::string& tag);
    static void SetLayerName(int layer, const std::string& name);
    // The raw project file, for systems with their own settings (collision matrix...).
    static const YAML::Node& Settings();

    // Build list.
    static int SceneCount();
    static std::string ScenePath(int index); // empty when out of range
    static int SceneIndexByName(const std::string& name); // -1 when unknown
    static std::string SceneNameAt(int index);
};

// Layer masks by name.
struct LayerMask {
    static int NameToLayer(const std::string& name) { return Project::NameToLayer(name); }
    static std::string LayerToName(int layer) { return Project::LayerToName(layer); }
    static int GetMask(std::initializer_list<const char*> names);
};

struct SceneManager {
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings() { return Project::SceneCount(); }
};

} // namespace engine
