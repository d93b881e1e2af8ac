#include "engine/core/Reflection.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterInteractionTypes(engine::TypeRegistry& r) {
    r.Add<PlayerDetection>("PlayerDetection").Method("DieCat", &PlayerDetection::DieCat);
}

} // namespace game
