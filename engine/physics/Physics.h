#pragma once
// Public physics types and the static query front door (ray casts, overlaps,
// layer collision matrix). Bullet stays behind PhysicsWorld.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Bit flags; in scene data one name or a list of names.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (int(set) & int(f)) == int(f); }

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Where a CharacterController touched something during its last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(int(a) | int(b)); }
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags set, CollisionFlags f) { return (int(set) & int(f)) != 0; }

struct ContactPoint {
    glm::vec3 point{0};
    // Points away from the other collider, towards this one.
    glm::vec3 normal{0};
    float separation = 0; // negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What one side of a contact pair is told about the other side.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr; // the other body's transform, else its collider's
    // This side's velocity minus the other side's, taken before the step that made the contact.
    glm::vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;
    glm::vec3 impulse{0}; // total solver impulse on this side for the step
};

class ControllerColliderHit {
public:
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    glm::vec3 moveDirection{0};
    float moveLength = 0;
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr; // the body's transform when the collider has one
};

// Front door to the current world's PhysicsWorld. Without one, queries find nothing.
struct Physics {
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether queries report triggers when asked with UseGlobal.
    static bool queriesHitTriggers;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const glm::vec3& centre, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
