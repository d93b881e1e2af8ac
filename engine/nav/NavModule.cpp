#include "engine/nav/NavModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& r) {
    r.Add<NavMeshBox>("NavMeshBox")
        .Field("center", &NavMeshBox::center)
        .Field("size", &NavMeshBox::size)
        .Field("walkable", &NavMeshBox::walkable);
    r.Add<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Method("Stop", &NavMeshAgent::Stop)
        .Method("Resume", &NavMeshAgent::Resume)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

void AddNavSystems(World& w) { w.AddSystem<NavMeshSystem>(); }

} // namespace engine
