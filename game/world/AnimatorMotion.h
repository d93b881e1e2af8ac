#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class TypeRegistry;
} // namespace engine

namespace game {

// Shows an animator's state on a shape-built prop, which has no skeleton to play clips on.
// With `parameter` empty the object sways by `offset` (a sine of `period` seconds) while
// the animator is enabled; with a bool parameter it slides to `offset` while it is true.
class AnimatorMotion : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string parameter;
    glm::vec3 offset{1, 0, 0};
    float period = 1.5f;

    static void Register(engine::TypeRegistry& r);

    void Start() override;
    void Update() override;

private:
    glm::vec3 base_{0};
    float phase_ = 0; // 0..1 of the way to `offset` (bool), or seconds swayed
};

} // namespace game
