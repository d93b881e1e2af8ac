/*
 * Implements the component-side calls of the physics module: enabling, disabling, velocities,
 * forces and moves are checked here and then handed to the PhysicsWorld that SystemOf finds for
 * the component's object. The static Physics calls take the same route through PhysicsWorld::Find,
 * without a component. Without a physics world the calls still return: velocities are kept in
 * pending fields, kinematic-style moves write the transform directly, and queries come back empty.
 * Vectors and rotations passed to the Rigidbody setters and forces are tested for NaN and infinity
 * before they go any further. ClosestPoint is the exception that does its geometry here instead of
 * delegating it.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::Finite;

namespace {
// The object's own world wins; the current world is only the fallback for a component with no
// object or an object with no world. The result can be null, so callers test it.
PhysicsWorld* SystemOf(const Component& c) {
    World* w = c.gameObject() ? c.gameObject()->world() : nullptr;
    if (!w) w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

// Nearest point of a segment-swept sphere (capsule) or sphere in its own frame.
glm::vec3 ClosestOnCapsule(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float r) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // a and b coincide for a sphere, which makes len2 zero; s then stays 0 instead of dividing by
    // it.
    float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    glm::vec3 c = a + ab * s;
    glm::vec3 d = p - c;
    float dl = glm::length(d);
    // A point inside or on the surface is its own nearest point. Past this line dl is greater than
    // r, and d is shortened to length r: with c at the origin, r 1 and p (3,0,0), the result is
    // (1,0,0).
    if (dl <= r) return p;
    return c + d * (r / dl);
}

float MaxAbs2(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
} // namespace

// ---------------------------------------------------------------- Collider

void Collider::OnEnable() {
    if (auto* pw = SystemOf(*this)) pw->AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* pw = SystemOf(*this)) pw->RemoveCollider(*this);
}

// A registered collider answers with what ResolveOwners last stored, so a hierarchy change shows
// only after the next sync. An unregistered one searches from its own object up through the
// parents. Controllers never belong to a body.
Rigidbody* Collider::attachedRigidbody() const {
    if (ShapeKind() == Kind::Controller) return nullptr;
    if (state_) return state_->attached;
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    // Without a physics world the result is a box of zero size at the object's position.
    if (auto* pw = SystemOf(*this)) return pw->ColliderBounds(*this);
    glm::vec3 p = transform()->position();
    return Bounds{p, p};
}

// Works in a frame with the object's position and rotation removed but its scale kept, so
// distances there are world distances. Each shape applies the scale to its own dimensions, and the
// last line turns the result back to world space.
glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    if (!Finite(point)) return point;
    Transform* t = transform();
    glm::quat r = t->rotation();
    glm::vec3 s = t->lossyScale();
    glm::vec3 local = glm::inverse(r) * (point - t->position()); // rotated frame, world units
    glm::vec3 out = local;
    switch (ShapeKind()) {
    case Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(*this);
        // A negative size or scale would swap the clamp limits, hence the abs. Size 2 on x with
        // scale 3 gives half 3, so a local x of 5 clamps to 3 when the centre is 0.
        glm::vec3 c = b.center * s, half = glm::abs(b.size * s) * 0.5f;
        out = glm::clamp(local - c, -half, half) + c;
        break;
    }
    case Kind::Sphere: {
        auto& sp = static_cast<const SphereCollider&>(*this);
        glm::vec3 c = sp.center * s;
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1,2,3) becomes 1.5. Passing the centre as both segment ends makes the capsule
        // helper treat it as a sphere.
        out = ClosestOnCapsule(local, c, c, std::fabs(sp.radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
        break;
    }
    case Kind::Capsule:
    case Kind::Controller: {
        glm::vec3 center;
        float radius, height;
        int dir = 1;
        if (ShapeKind() == Kind::Capsule) {
            auto& c = static_cast<const CapsuleCollider&>(*this);
            // direction indexes the axis vector below, so it is held to 0, 1 or 2.
            center = c.center, radius = c.radius, height = c.height, dir = std::clamp(c.direction, 0, 2);
        } else {
            auto& c = static_cast<const CharacterController&>(*this);
            center = c.center, radius = c.radius, height = c.height;
            // Controllers stay upright: work in world axes.
            local = point - t->position();
            // The identity rotation matches the unrotated local point, so the final conversion
            // only adds the position back.
            r = glm::quat(1, 0, 0, 0);
        }
        // The radius scales with the larger of the two axes across the capsule; the axis along it
        // affects only the height.
        float radial = dir == 0 ? MaxAbs2(s.y, s.z) : dir == 1 ? MaxAbs2(s.x, s.z) : MaxAbs2(s.x, s.y);
        float rr = std::fabs(radius) * radial;
        // height counts the round caps, so the inner segment is what remains after both radii.
        // Height 2 and radius 0.5 at scale 1 give half 0.5. A height below the diameter gives 0,
        // which is a sphere.
        float half = std::max(0.0f, std::fabs(height * s[dir]) * 0.5f - rr);
        glm::vec3 axis(0);
        axis[dir] = 1;
        glm::vec3 c = center * s;
        out = ClosestOnCapsule(local, c - axis * half, c + axis * half, rr);
        break;
    }
    case Kind::Mesh: {
        // Approximation: the nearest point of the mesh's bounds.
        Bounds b = bounds();
        // The bounds are already in world space, so this returns at once and skips the conversion
        // after the switch.
        return glm::clamp(point, b.min, b.max);
    }
    }
    return t->position() + r * out;
}

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::OnEnable() {
    if (auto* pw = SystemOf(*this)) pw->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* pw = SystemOf(*this)) pw->RemoveBody(*this);
}

// pendingVelocity_ stands in while there is no physics world. AddBody starts the Bullet body with
// it and RemoveBody writes the last speed back into it.
glm::vec3 Rigidbody::velocity() const {
    auto* pw = SystemOf(*this);
    return pw ? pw->BodyVelocity(*this) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!Finite(v)) {
        Log::Error(gameObject()->Path() + ": Rigidbody.velocity: not a number; unchanged");
        return;
    }
    if (auto* pw = SystemOf(*this)) pw->SetBodyVelocity(*this, v);
    else pendingVelocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* pw = SystemOf(*this);
    return pw ? pw->BodyAngularVelocity(*this) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Finite(w)) {
        Log::Error(gameObject()->Path() + ": Rigidbody.angularVelocity: not a number; unchanged");
        return;
    }
    if (auto* pw = SystemOf(*this)) pw->SetBodyAngularVelocity(*this, w);
    else pendingAngular_ = w;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error(gameObject()->Path() + ": Rigidbody.AddForce: force is not a number; ignored");
        return;
    }
    // Unlike a velocity, a force has no pending field: without a physics world it is dropped.
    if (auto* pw = SystemOf(*this)) pw->AddBodyForce(*this, force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error(gameObject()->Path() + ": Rigidbody.AddTorque: torque is not a number; ignored");
        return;
    }
    if (auto* pw = SystemOf(*this)) pw->AddBodyTorque(*this, torque, mode);
}

// Strength falls off linearly with the distance from the real centre, while the direction is taken
// from a centre lowered by upwardsModifier, which tilts the push upwards. Force 100 with radius 10
// at distance 4 gives 60.
void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(centre)) {
        Log::Error(gameObject()->Path() + ": Rigidbody.AddExplosionForce: arguments must be numbers; ignored");
        return;
    }
    if (radius <= 0) return;
    glm::vec3 body = transform()->position();
    float distance = glm::length(body - centre);
    // A body exactly at the radius gets nothing; the negated test also stops a NaN distance.
    if (!(distance < radius)) return;
    glm::vec3 apparent = centre - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 d = body - apparent;
    float len = glm::length(d);
    // A body sitting on the lowered centre has no direction to be pushed in, so it goes straight
    // up.
    glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
    AddForce(dir * (force * (1.0f - distance / radius)), mode);
}

// With a physics world this only records a target, which the next fixed step applies, so the
// transform does not change at once.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!Finite(p)) {
        Log::Error(gameObject()->Path() + ": Rigidbody.MovePosition: not a number; ignored");
        return;
    }
    if (auto* pw = SystemOf(*this)) pw->SetBodyTarget(*this, &p, nullptr);
    else transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    // A quaternion of almost zero length has no direction to normalise and would yield NaN, so it
    // is refused along with non-finite ones.
    if (!Finite(q) || glm::length(q) < 1e-6f) {
        Log::Error(gameObject()->Path() + ": Rigidbody.MoveRotation: not a valid rotation; ignored");
        return;
    }
    glm::quat n = glm::normalize(q);
    if (auto* pw = SystemOf(*this)) pw->SetBodyTarget(*this, nullptr, &n);
    else transform()->SetRotation(n);
}

void Rigidbody::WakeUp() {
    if (auto* pw = SystemOf(*this)) pw->SetBodySleeping(*this, false);
}

void Rigidbody::Sleep() {
    if (auto* pw = SystemOf(*this)) pw->SetBodySleeping(*this, true);
}

bool Rigidbody::IsSleeping() const {
    auto* pw = SystemOf(*this);
    // Without a physics world a body counts as awake.
    return pw && pw->BodySleeping(*this);
}

// ---------------------------------------------------------------- CharacterController

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    auto* pw = SystemOf(*this);
    if (!pw) {
        Log::Warning(gameObject()->Path() + ": CharacterController.Move without a physics world");
        return CollisionFlags::None;
    }
    return pw->MoveController(*this, displacement);
}

// Takes a speed and multiplies by the frame's delta time itself, whereas Move takes a
// displacement. speed.y is ignored: vertical motion comes from fallSpeed_ alone.
bool CharacterController::SimpleMove(const glm::vec3& speed, bool applyGravity) {
    if (!Finite(speed)) {
        Log::Error(gameObject()->Path() + ": CharacterController.SimpleMove: speed is not a number; not moved");
        return grounded_;
    }
    float dt = Time::deltaTime();
    if (applyGravity) {
        // Landing clears the built-up fall, then one frame of gravity is added again. With gravity
        // -9.81 and dt 0.02 a grounded controller has fallSpeed_ -0.196, so it still moves
        // slightly down in each call.
        if (grounded_) fallSpeed_ = 0;
        fallSpeed_ += Physics::gravity().y * dt;
    } else {
        fallSpeed_ = 0;
    }
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    // Read after Move, so it is not the value the gravity branch used above.
    return grounded_;
}

// ---------------------------------------------------------------- Physics front door

bool Physics::queriesHitTriggers = true;

glm::vec3 Physics::gravity() {
    auto* pw = PhysicsWorld::Find();
    // Callers such as SimpleMove get ordinary downward gravity even when no physics world exists.
    return pw ? pw->gravity() : glm::vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (auto* pw = PhysicsWorld::Find()) pw->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (auto* pw = PhysicsWorld::Find()) pw->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    auto* pw = PhysicsWorld::Find();
    return pw && pw->GetIgnoreLayerCollision(a, b);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction q) {
    auto* pw = PhysicsWorld::Find();
    if (!pw) return std::nullopt;
    // The last argument is the only difference from RaycastAll, which passes true; here just the
    // front entry is used.
    auto hits = pw->Raycast(origin, direction, maxDistance, layerMask, q, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    auto* pw = PhysicsWorld::Find();
    return pw ? pw->Raycast(origin, direction, maxDistance, layerMask, q, true) : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction q) {
    auto* pw = PhysicsWorld::Find();
    return pw ? pw->SphereCast(origin, radius, direction, maxDistance, layerMask, q) : std::nullopt;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    auto* pw = PhysicsWorld::Find();
    return pw ? pw->OverlapSphere(centre, radius, layerMask, q) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const glm::vec3& centre, float radius, int layerMask, QueryTriggerInteraction q) {
    // Builds the complete overlap list only to test whether it is empty, so it costs as much as
    // OverlapSphere.
    return !OverlapSphere(centre, radius, layerMask, q).empty();
}

void Rigidbody::Register(TypeRegistry& r) {
    r.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("constraints", &Rigidbody::constraints)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

void CharacterController::Register(TypeRegistry& r) {
    // Naming Collider as the base lets the controller list only its own fields here.
    r.Add<CharacterController, Collider>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

} // namespace engine
