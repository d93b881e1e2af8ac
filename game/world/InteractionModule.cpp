/*
 * Registers the item, player detection, outline and fall guard components by passing one registry
 * to each type's own Register.
 */
#include "engine/core/Reflection.h"
#include "game/world/FallGuard.h"
#include "game/world/Item.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterInteractionTypes(engine::TypeRegistry& r) {
    FallGuard::Register(r);
    SetOutline::Register(r);
    PlayerDetection::Register(r);
    Item::Register(r);
}

} // namespace game
