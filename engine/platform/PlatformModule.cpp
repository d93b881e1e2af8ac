/*
 * Implements the platform module's two registration hooks as functions that do nothing.
 */
#include "engine/platform/PlatformModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterPlatformTypes(TypeRegistry&) {}
void AddPlatformSystems(World&) {}

} // namespace engine
