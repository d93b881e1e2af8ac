/*
 * Registers the granny's type by handing the given registry on to Granny::Register, the single
 * step done here.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterGrannyTypes(engine::TypeRegistry& r) {
    Granny::Register(r);
}

} // namespace game
