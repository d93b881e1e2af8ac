#include "services/ServicesModule.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace services {

void RegisterServiceTypes(engine::TypeRegistry&) {}
void AddServiceSystems(engine::World&) {}

} // namespace services
