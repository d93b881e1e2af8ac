#pragma once
#include <vector>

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

// The granny: wanders the navigation mesh, turns on the cat when hit and chases it.
class Granny : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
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
    void Start() override;
    void Update() override;
    void OnDisable() override;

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

private:
    friend void RegisterGrannyTypes(engine::TypeRegistry& r);

    void MovingtheObjectRandomly();
    glm::vec3 RandomNavmeshPoints() const;
    void Direction_Manager(const glm::vec3& whereTolook);
    void LookPlayer(float speed);
    void TurnToward(const glm::vec3& point, float fraction);
    // Delayed steps, called by name.
    void StartFollow();
    void DisableHit();
    void DisableSpecialHit();

    void SetMoveSpeed(float v);
    void SetAgentSpeed(float v);
    bool AgentStopped() const;
    void StopAgent();
    void ShowHintRunAway();
    void ShowWeapon();
    void RestartEffect(const engine::Ref<engine::GameObject>& effect, const char* disableMethod);
};

void RegisterGrannyTypes(engine::TypeRegistry& r);

} // namespace game
