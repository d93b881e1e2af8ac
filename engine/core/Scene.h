#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// The root objects of one scene. Built by the scene layer, taken by World::TakeScene.
class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    // What the layer that built the scene keeps with it (the file's `settings:` map,
    // read by systems that bake per scene: see engine/scene/Scene.h SceneSettings).
    std::any settings;

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    std::vector<GameObject*> RootObjects() const;

    // For builders: parks a built root, unowned by any world until the scene is taken.
    void AddBuiltRoot(std::unique_ptr<GameObject> root) {
        GameObject::NoteHierarchyChange();
        roots_.push_back(std::move(root));
    }

private:
    friend class World;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
