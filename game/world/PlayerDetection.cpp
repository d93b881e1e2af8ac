#include "game/world/PlayerDetection.h"

namespace game {

engine::Ref<PlayerDetection> PlayerDetection::instance;

void PlayerDetection::DieCat() { caught = true; }

} // namespace game
