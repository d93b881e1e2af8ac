/*
 * Makes the navigation box and agent components known to a type registry and gives a world its
 * NavMeshSystem.
 */
#include "engine/nav/NavModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& r) {
    NavMeshBox::Register(r);
    NavMeshAgent::Register(r);
}

void AddNavSystems(World& w) { w.AddSystem<NavMeshSystem>(); }

} // namespace engine
