#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterNavTypes(TypeRegistry&) {}
void AddNavSystems(World&) {}

} // namespace engine
