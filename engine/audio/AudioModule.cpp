#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry&) {}
void AddAudioSystems(World&) {}

} // namespace engine
