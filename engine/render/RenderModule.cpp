#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry&) {}
void AddRenderSystems(World&) {}

} // namespace engine
