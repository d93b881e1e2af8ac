#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace game {

class PlayerDetection;
class GameManager;

// The granny: wanders the navigation mesh, turns on the cat when hit and chases it.
// The public face is complete; the behaviour behind it arrives with the play world.
class Granny : public engine::Component {
public:
    static engine::Ref<Granny> instance;

    engine::Ref<PlayerDetection> player;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Animator> animator;
    bool FollowPlayer = false;
    bool Isplaying = true;
    bool StartMove = false;
    engine::Ref<engine::NavMeshAgent> agent;
    glm::vec3 runawayDestination{0};
    float runawayDistance = 10;
    float lookingSpeed = 5;
    float time = 0;
    // What SetGrannyState last said: false while suspended (settings open, scene switch).
    bool active = true;
    std::vector<engine::Ref<engine::GameObject>> bats;
    engine::Ref<engine::GameObject> HitParticles;
    engine::Ref<engine::GameObject> SpecialHit;
    engine::Ref<engine::GameObject> chasingSound;

    void Awake() override;

    void GrannyMoveStart();
    // false: she stops where she is; true: she walks again.
    void SetGrannyState(bool en);
    void GrannyFollow(bool special);
    void PunchHit();
    void ShowEffect(bool show);
    void AngryReaction();
    void StopFollowPlayer();
    void StartFollowPlayer();
    void AttackPlayer();
    void ChasingStatus(bool en);
    void PlayHit();
    void PlaySpecialHit();
};

} // namespace game
