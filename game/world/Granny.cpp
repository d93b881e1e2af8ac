#include "game/world/Granny.h"

#include "engine/animation/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/world/PlayerDetection.h"

namespace game {

engine::Ref<Granny> Granny::instance;

// Placeholder behaviour until the play world lands.
void Granny::Awake() {
    if (!instance) instance = this;
}
void Granny::GrannyMoveStart() { StartMove = true; }
void Granny::SetGrannyState(bool en) { active = en; }
void Granny::GrannyFollow(bool) {}
void Granny::PunchHit() {}
void Granny::ShowEffect(bool) {}
void Granny::AngryReaction() {}
void Granny::StopFollowPlayer() { FollowPlayer = false; }
void Granny::StartFollowPlayer() {}
void Granny::AttackPlayer() {}
void Granny::ChasingStatus(bool) {}
void Granny::PlayHit() {}
void Granny::PlaySpecialHit() {}

} // namespace game
