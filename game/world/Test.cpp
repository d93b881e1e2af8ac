/*
 * Makes the component known to the type registry as "Test".
 */
#include "game/world/Test.h"

#include "engine/core/Reflection.h"

namespace game {

void Test::Register(engine::TypeRegistry& r) { r.Add<Test>("Test"); }

} // namespace game
