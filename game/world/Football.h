#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class TypeRegistry;
} // namespace engine

namespace game {

// The football goal: its two keepers move only while the cat holds the football.
class Football : public engine::Component {
public:
    static engine::Ref<Football> instance;

    engine::Ref<engine::Animator> goalKeeper1;
    engine::Ref<engine::Animator> goalKeeper2;

    static void Register(engine::TypeRegistry& r);

    void Start() override;

    void EnableGoalKeeper();
    void DisableGoalKeeper();
};

} // namespace game
