#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterEffectsTypes(TypeRegistry&) {}
void AddEffectsSystems(World&) {}

} // namespace engine
