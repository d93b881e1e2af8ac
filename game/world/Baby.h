#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class NavMeshAgent;
class TypeRegistry;
} // namespace engine

namespace game {

class PlayerDetection;
class GameManager;

// A toddler of the home: walks between random mesh points, pauses 6 s at each, and
// complains when a thrown item still in flight hits it.
class Baby : public engine::Component {
public:
    static engine::Ref<Baby> instance;

    engine::Ref<PlayerDetection> player;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    glm::vec3 runawayDestination{0};
    float runawayDistance = 6;
    float lookingSpeed = 5;
    float time = 0;
    bool StartMove = true;

    static void Register(engine::TypeRegistry& r);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    void StayAndMove();
    void AngryReaction();
    // Delayed step, called by name after a pause.
    void MovingtheObjectRandomly();
};

} // namespace game
