#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterGrannyTypes(engine::TypeRegistry& r) {
    r.Add<Granny>("Granny")
        .Field("animator", &Granny::animator)
        .Field("agent", &Granny::agent)
        .Field("runawayDistance", &Granny::runawayDistance)
        .Field("lookingSpeed", &Granny::lookingSpeed)
        .Field("bats", &Granny::bats)
        .Field("HitParticles", &Granny::HitParticles)
        .Field("SpecialHit", &Granny::SpecialHit)
        .Field("chasingSound", &Granny::chasingSound)
        .Method("GrannyMoveStart", &Granny::GrannyMoveStart)
        .Method("SetGrannyState", &Granny::SetGrannyState)
        .Method("GrannyFollow", &Granny::GrannyFollow)
        .Method("PunchHit", &Granny::PunchHit)
        .Method("ShowEffect", &Granny::ShowEffect)
        .Method("AngryReaction", &Granny::AngryReaction)
        .Method("StopFollowPlayer", &Granny::StopFollowPlayer)
        .Method("StartFollowPlayer", &Granny::StartFollowPlayer)
        .Method("AttackPlayer", &Granny::AttackPlayer)
        .Method("ChasingStatus", &Granny::ChasingStatus)
        .Method("PlayHit", &Granny::PlayHit)
        .Method("PlaySpecialHit", &Granny::PlaySpecialHit)
        // Delayed steps, scheduled by name.
        .Method("StartFollow", &Granny::StartFollow)
        .Method("DisableHit", &Granny::DisableHit)
        .Method("DisableSpecialHit", &Granny::DisableSpecialHit);
}

} // namespace game
