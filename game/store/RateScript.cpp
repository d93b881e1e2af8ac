/*
 * Registers the component by name, with no fields or methods.
 */
#include "game/store/RateScript.h"

#include "engine/core/Reflection.h"

namespace game {

void RateScript::Register(engine::TypeRegistry& r) { r.Add<RateScript>("RateScript"); }

} // namespace game
