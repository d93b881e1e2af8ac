#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class NavMeshAgent;
class TypeRegistry;
} // namespace engine

namespace game {

class PlayerDetection;
class GameManager;

// A mouse of the mouse machine: idle in the machine until released, then slides out and
// wanders with short pauses; a reset glides it back to where it started.
class Mouse : public engine::Component {
public:
    engine::Ref<PlayerDetection> player;
    engine::Ref<GameManager> gameManager;
    glm::vec3 startPos{0};
    engine::Ref<engine::NavMeshAgent> agent;
    glm::vec3 runawayDestination{0};
    float runawayDistance = 5;
    float lookingSpeed = 5;
    float time = 0;
    bool isMove = false;

    static constexpr float kSlideOutZ = 6.16f;

    static void Register(engine::TypeRegistry& r);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void MouseMoveStart();
    void ResetMouse();
    void StayAndMove();
    // Delayed step, called by name after a pause.
    void MovingtheObjectRandomly();

    bool Sliding() const { return slide_.IsActive(); }

private:
    engine::Tween slide_;
    engine::Tween backMove_;
    engine::Tween backTurn_;
};

} // namespace game
