#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class NavMeshAgent;
class TypeRegistry;
} // namespace engine

namespace game {

// An extra walker that never rests: a new random mesh point as soon as it nears the last.
class Random_Runner_General : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    glm::vec3 runawayDestination{0};
    float runawayDistance = 10;
    float lookingSpeed = 5;

    static void Register(engine::TypeRegistry& r);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void MovingtheObjectRandomly();
};

} // namespace game
