#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics_detail { struct BodyState; }

// A simulated body. Its colliders are those on its object and on children
// without a nearer Rigidbody. The centre of mass is the object's origin.
class Rigidbody : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    // A Force or Acceleration acts for exactly the next fixed step.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes along centre-to-body (centre of mass), scaled by 1 - distance/radius; nothing at or
    // beyond the radius (or with radius <= 0). The apparent centre sits `upwardsModifier`
    // below `centre`, which tilts the push upwards. A centre at the body pushes straight up.
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to this pose at the next fixed step; a kinematic body pushes what it meets.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    bool IsPassive() const override { return true; }

private:
    friend class PhysicsWorld;
    physics_detail::BodyState* state_ = nullptr;
    // Stored while the body is not in the simulation yet.
    glm::vec3 pendingVelocity_{0};
    glm::vec3 pendingAngular_{0};
};

// Constraints read as one name or a list of names.
template <>
struct FieldTypeFor<RigidbodyConstraints> {
    static const FieldType& Get() {
        static const FieldType type = FlagsFieldType<RigidbodyConstraints>("RigidbodyConstraints");
        return type;
    }
};

} // namespace engine
