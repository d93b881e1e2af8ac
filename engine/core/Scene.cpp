/*
 * Lists a scene's roots in stored order as raw pointers; the scene keeps ownership.
 */
#include "engine/core/Scene.h"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

} // namespace engine
