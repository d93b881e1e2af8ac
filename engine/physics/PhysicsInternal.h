#pragma once
// Bullet-side state of the physics components. Only the physics .cpp files see it.
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What a btCollisionObject's user index says it is.
enum ObjectKind { kStaticObject = 1, kTriggerObject = 2, kBodyObject = 3, kControllerObject = 4 };

struct BodyState;

// The collider fields a shape was built from, compared every sync: fixed storage, no allocation.
struct ShapeKey {
    static constexpr size_t kMax = 12;
    float v[kMax] = {};
    size_t n = 0;
    void Add(float x) {
        if (n < kMax) v[n++] = x;
    }
    void Add(const glm::vec3& x) { Add(x.x), Add(x.y), Add(x.z); }
    size_t size() const { return n; }
    float operator[](size_t i) const { return v[i]; }
    // Plain float equality: a NaN field never matches, as with any other comparison.
    bool operator==(const ShapeKey& o) const {
        if (n != o.n) return false;
        for (size_t i = 0; i < n; ++i)
            if (!(v[i] == o.v[i])) return false;
        return true;
    }
    bool operator!=(const ShapeKey& o) const { return !(*this == o); }
};

struct ColliderState {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // its object's, for good
    Collider::Kind kind = Collider::Kind::Box;
    uint64_t id = 0;  // the collider's InstanceId
    size_t index = 0; // slot in Impl::colliders
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    ShapeKey shapeKey;
    glm::vec3 offset{0};        // shape centre in the object's rotated frame, scaled
    BodyState* owner = nullptr; // compound it is a child of
    Rigidbody* attached = nullptr;
    std::unique_ptr<btCollisionObject> object; // own object: static, trigger or controller
    uint64_t poseKey = ~0ull;
    int layer = 0;
    bool builtTrigger = false;
    bool inWorld = false;
    bool meshWarned = false;
    bool replace = false; // its body went away: place it again
    // Its objects (its own, its body's) had no one to tell of a contact at this World::EnabledChanges(), with this body.
    uint64_t quietAt = ~0ull;
    Rigidbody* quietBody = nullptr;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr; // its object's, for good
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;
    bool compoundDirty = true;
    bool propsDirty = true;
    bool inWorld = false;
    uint64_t poseKey = ~0ull;
    glm::vec3 lastPos{0};
    glm::quat lastRot{1, 0, 0, 0};
    bool codeMoved = false;
    std::optional<glm::vec3> targetPos;
    std::optional<glm::quat> targetRot;
    glm::vec3 preVelocity{0};
    // What the Bullet body was built with.
    bool builtKinematic = false;
    float builtMass = -1;
    int builtConstraints = -1;
    bool builtGravity = true;
    float builtDrag = -1, builtAngularDrag = -1;
    int layer = 0;
    bool massWarned = false;
    // A collider of its own object is not part of it (a trigger, a mesh, a controller): its pose follows this transform.
    bool carriesOthers = false;
};

} // namespace engine::physics_detail
