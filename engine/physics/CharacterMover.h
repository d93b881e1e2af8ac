#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
}

// One collide-and-slide move of a CharacterController, in named steps that can each be
// driven on their own (the tests run them as a table against a few colliders):
// depenetrate, slide (up, sideways, down), find the ground, step up, apply, report hits.
class CharacterMover {
public:
    enum class Phase { Up, Side, Down };
    struct Hit {
        Collider* collider = nullptr;
        glm::vec3 point{0}, normal{0}, dir{0};
        float length = 0;
    };
    struct Result {
        glm::vec3 pos{0}; // capsule centre
        CollisionFlags flags = CollisionFlags::None;
        std::vector<Hit> hits;
        bool steepSideHit = false;
        bool landedWalkable = false;
        float landedAt = 0; // height of the contact that ended the fall
    };

    // Not Ready() while the controller is outside the simulation.
    CharacterMover(PhysicsWorld& world, CharacterController& cc);
    bool Ready() const { return cs_ != nullptr; }
    // The capsule centre where the controller stands now.
    glm::vec3 Centre() const;

    // Out of anything the capsule overlaps at `centre` (moved platforms, teleports).
    glm::vec3 Depenetrate(glm::vec3 centre) const;
    // The walking surface at a contact: a capsule on an edge gets the rounded corner's
    // normal; what counts is the surface just past the contact, seen from above.
    glm::vec3 FindGround(const glm::vec3& point, const glm::vec3& centre, const glm::vec3& normal) const;
    // Moves r.pos along `motion`, sliding along what it meets: sideways never climbs a
    // steep surface, downwards stops on a walkable one, upwards never turns down.
    void Slide(Result& r, glm::vec3 motion, Phase phase, bool record) const;
    // The displacement from `from`: raised by the step offset first when `withStep`.
    Result Attempt(const glm::vec3& from, const glm::vec3& displacement, bool withStep) const;
    // `flat`, or the stepped attempt when a steep side stopped `flat` and the step climbs
    // no more than the step offset and gets farther.
    Result StepUp(const glm::vec3& from, const glm::vec3& displacement, Result flat) const;
    // Puts the controller at r.pos; velocity, flags and grounded follow.
    void Apply(const Result& r, const glm::vec3& startCentre);
    // OnControllerColliderHit for each hit, after the move.
    void ReportHits(const Result& r);

    // All of it: what CharacterController::Move does.
    CollisionFlags Move(const glm::vec3& displacement);

private:
    PhysicsWorld& world_;
    CharacterController& cc_;
    physics_detail::ColliderState* cs_ = nullptr;
    float gap_ = 0.002f; // distance kept from surfaces
    float cosLimit_ = 0;
    float stepOffset_ = 0;
    float halfCylinder_ = 0;
    float radius_ = 0;
    int layer_ = 0;
};

} // namespace engine
