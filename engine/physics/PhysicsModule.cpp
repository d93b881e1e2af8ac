/*
 * Connects physics to the rest of the engine in two calls: one describes its enums and component
 * types to a TypeRegistry, the other gives a World its PhysicsWorld. Enums are registered first,
 * then the body, then the base collider and the colliders that build on it. Neither call simulates
 * anything.
 */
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
    // Registered ahead of Rigidbody, whose constraints field has this type. The combined names are
    // plain unions of the axis bits: FreezePosition is 2 + 4 + 8 = 14, FreezeRotation is 112 and
    // FreezeAll is 126.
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

    Rigidbody::Register(r);

    // Fields of the base are found through it: each derived collider lists only its own.
    Collider::Register(r);
    BoxCollider::Register(r);
    SphereCollider::Register(r);
    CapsuleCollider::Register(r);
    MeshCollider::Register(r);
    CharacterController::Register(r);
}

void AddPhysicsSystems(World& w) {
    // The check makes a second call for the same world harmless, so components that already hold
    // state in the existing PhysicsWorld keep it.
    if (!w.GetSystem<PhysicsWorld>()) w.AddSystem<PhysicsWorld>();
}

} // namespace engine
