#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry&) {}
void AddPhysicsSystems(World&) {}

} // namespace engine
