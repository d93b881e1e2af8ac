#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry&) {}
void AddAnimationSystems(World&) {}

} // namespace engine
