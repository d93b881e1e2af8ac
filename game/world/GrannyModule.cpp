#include "engine/core/Reflection.h"
#include "game/world/Granny.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterGrannyTypes(engine::TypeRegistry& r) {
    r.Add<Granny>("Granny")
        .Method("SetGrannyState", &Granny::SetGrannyState)
        .Method("StopFollowPlayer", &Granny::StopFollowPlayer)
        .Method("GrannyMoveStart", &Granny::GrannyMoveStart);
}

} // namespace game
