#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class TypeRegistry;
} // namespace engine

namespace game {

// A decorative cat that strikes the pose "Cat_<state>" whenever it is shown.
class CatAnim : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    std::string state;

    static void Register(engine::TypeRegistry& r);

    void OnEnable() override;
};

} // namespace game
