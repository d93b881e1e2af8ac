// The scene layer's side of scene changes: resolve the build list and the file,
// build the scene, and hand it to the world (World::TakeScene).
#include <any>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

YAML::Node SceneSettings(const Scene& scene) {
    // The pointer form of any_cast gives null for an empty or differently typed `settings`, where
    // the reference form would throw.
    if (auto* n = std::any_cast<YAML::Node>(&scene.settings)) return *n;
    return YAML::Node();
}

void World::LoadScene(int buildIndex) {
    DeferSceneLoad([buildIndex](World& w) { w.LoadSceneNow(buildIndex); });
}

void World::LoadScene(const std::string& name) {
    // The name is captured by value, so the deferred call does not depend on the caller's string.
    DeferSceneLoad([name](World& w) { w.LoadSceneNow(name); });
}

void World::LoadSceneNow(int buildIndex) {
    std::string path = Project::ScenePath(buildIndex);
    if (path.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not in the build list");
        return;
    }
    auto scene = SceneBuilder::LoadFile(path);
    // LoadFile has already logged the reason, and returning here keeps TakeScene from being called
    // for a refused file.
    if (!scene) return;
    scene->buildIndex = buildIndex;
    TakeScene(std::move(scene));
}

void World::LoadSceneNow(const std::string& name) {
    int index = Project::SceneIndexByName(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the build list");
        return;
    }
    LoadSceneNow(index);
}

// Goes by path and skips the build list, so no build index is set on the scene here.
void World::LoadSceneFile(const std::string& path) { TakeScene(SceneBuilder::LoadFile(path)); }

} // namespace engine
