#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterUiTypes(TypeRegistry&) {}
void AddUiSystems(World&) {}

} // namespace engine
