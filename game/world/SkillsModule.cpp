/*
 * Registers the skill components' types in one call, so that scene data and calls by name can find
 * them.
 */
#include "engine/core/Reflection.h"
#include "game/world/GunPickUp.h"
#include "game/world/GunShot.h"
#include "game/world/Punching.h"
#include "game/world/SpecialEffect.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterSkillTypes(engine::TypeRegistry& r) {
    GunPickUp::Register(r);
    SpecialEffect::Register(r);
    GunShot::Register(r);
    Punching::Register(r);
}

} // namespace game
