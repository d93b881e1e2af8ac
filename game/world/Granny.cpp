#include "game/world/Granny.h"

namespace game {

engine::Ref<Granny> Granny::instance;

void Granny::SetGrannyState(bool on) { active = on; }
void Granny::StopFollowPlayer() { following = false; }
void Granny::GrannyMoveStart() { active = true; }

} // namespace game
