#include "engine/physics/PhysicsModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.AddEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                       {"Impulse", ForceMode::Impulse},
                                       {"Acceleration", ForceMode::Acceleration},
                                       {"VelocityChange", ForceMode::VelocityChange}});
    r.AddEnum<RigidbodyConstraints>("RigidbodyConstraints",
                                    {{"None", RigidbodyConstraints::None},
                                     {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                     {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                     {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                     {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                     {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                     {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                     {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                     {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                     {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    r.AddEnum<QueryTriggerInteraction>("QueryTriggerInteraction", {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                                   {"Ignore", QueryTriggerInteraction::Ignore},
                                                                   {"Collide", QueryTriggerInteraction::Collide}});

    r.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("constraints", &Rigidbody::constraints)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);

    r.Add<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
    r.Add<BoxCollider, Collider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Add<SphereCollider, Collider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Add<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    r.Add<MeshCollider, Collider>("MeshCollider")
        .Field("isTrigger", &MeshCollider::isTrigger)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
    r.Add<CharacterController, Collider>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

void AddPhysicsSystems(World& w) {
    if (!w.GetSystem<PhysicsWorld>()) w.AddSystem<PhysicsWorld>();
}

} // namespace engine
