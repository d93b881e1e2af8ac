#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A menu preview stage: keeps itself in front of the main camera at the same apparent
// size whatever the camera's pan and zoom, and turns its spinner slowly.
class Turntable : public engine::Component {
public:
    engine::Ref<engine::Transform> spinner;
    float degreesPerSecond = 30;
    bool followCamera = true;
    glm::vec3 offset{0, 0, 10};  // in the camera's own axes
    float size = 1;              // world scale at the reference camera size
    float referenceSize = 10;    // orthographic size at which `size` holds

    void LateUpdate() override;

    static void Register(engine::TypeRegistry& r);
};

} // namespace game
