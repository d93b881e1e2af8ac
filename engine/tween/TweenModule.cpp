#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry&) {}
void AddTweenSystems(World&) {}

} // namespace engine
