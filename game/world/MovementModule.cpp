#include "engine/core/Reflection.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterMovementTypes(engine::TypeRegistry&) {}

} // namespace game
