#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The Bullet simulation of one World.
//
// Each fixed step: structure and code-driven moves are synced (a transform whose
// Version() changed since physics last wrote it was moved by code: the body is
// swept from its old pose to the new one, then placed there), the world steps,
// poses are written back, and contact/trigger pairs are compared with the
// previous step to send enter/stay/exit.
//
// Event order: pairs in ascending (lower, higher) collider InstanceId; within a
// pair the collider with the lower InstanceId is told first. Each side's
// callbacks go to the enabled components of the collider's object, then of its
// rigidbody's object when that is a different object (triggers too).
//
// A collider that leaves the simulation (disabled, deactivated, destroyed) ends
// its pairs at once: the other side gets the exit callback with the leaving
// collider, which is still alive then. The leaving side gets none.
//
// Layer collision matrix: content/project.yaml
//   physics:
//     ignore: [[Item, Player], [Water, Water]]   # layer names (or numbers) that never collide
// For a body with several colliders the matrix uses the rigidbody object's layer;
// queries use each collider's own layer.
class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld* Find(); // of the current world; null when none

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component& c) override;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b);
    // Re-reads project settings (tests that load a project after the world exists).
    void ReloadLayerMatrix();

    // Brings Bullet up to date with transforms and components (queries call it).
    void Sync();

    std::vector<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                                    QueryTriggerInteraction q, bool all);
    std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                                         int mask, QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, int mask, QueryTriggerInteraction q);

    // ---- used by the components ----
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    CollisionFlags MoveController(CharacterController& cc, const glm::vec3& displacement);
    Bounds ColliderBounds(const Collider& c);

    glm::vec3 BodyVelocity(const Rigidbody& rb) const;
    void SetBodyVelocity(Rigidbody& rb, const glm::vec3& v);
    glm::vec3 BodyAngularVelocity(const Rigidbody& rb) const;
    void SetBodyAngularVelocity(Rigidbody& rb, const glm::vec3& w);
    void AddBodyForce(Rigidbody& rb, const glm::vec3& f, ForceMode mode);
    void AddBodyTorque(Rigidbody& rb, const glm::vec3& t, ForceMode mode);
    void SetBodyTarget(Rigidbody& rb, const glm::vec3* p, const glm::quat* q);
    void SetBodySleeping(Rigidbody& rb, bool sleep);
    bool BodySleeping(const Rigidbody& rb) const;

    struct Impl;

private:
    friend class CharacterMover;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
