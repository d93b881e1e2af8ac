#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule moved by code with collide-and-slide; not simulated. It takes part
// in trigger events and reports what it hits through OnControllerColliderHit.
class CharacterController : public Collider {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec3 center{0};
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f; // degrees
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    CollisionFlags Move(const glm::vec3& displacement);
    // Horizontal speed in units per second; gravity is added when `applyGravity`.
    bool SimpleMove(const glm::vec3& speed, bool applyGravity = true);

    bool isGrounded() const { return grounded_; }
    glm::vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    Kind ShapeKind() const override { return Kind::Controller; }

private:
    friend class PhysicsWorld;
    friend class CharacterMover;
    bool grounded_ = false;
    glm::vec3 velocity_{0};
    CollisionFlags flags_ = CollisionFlags::None;
    float fallSpeed_ = 0; // SimpleMove's accumulated gravity
};

} // namespace engine
