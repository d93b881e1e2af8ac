#include "game/GameModule.h"

#include "engine/core/Reflection.h"
#include "game/core/PlayerPrefManager.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& r) {
    r.Add<PlayerPrefManager>("PlayerPrefManager");
}

} // namespace game
