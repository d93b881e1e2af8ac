#pragma once
#include "engine/math/Bounds.h"
#include "engine/nav/NavGeometry.h"
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail { struct ColliderState; }

// A shape on an object. Static unless it or a parent has an enabled Rigidbody,
// in which case it is part of that body (the nearest one).
class Collider : public Component, public INavGeometrySource {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    // Static solid colliders are navigation geometry; triggers are not.
    void CollectNavTriangles(std::vector<glm::vec3>& verts, std::vector<int>& tris) const override;
    bool isTrigger = false;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World box around the shape; empty (zero size at the object) while not simulated.
    Bounds bounds() const;
    // Nearest point of the shape to `point`; `point` itself when inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;

    void OnEnable() override;
    void OnDisable() override;
    bool IsPassive() const override { return true; }

    // In the simulation now (enabled, active, and a PhysicsWorld exists).
    bool IsSimulated() const { return state_ != nullptr; }

    enum class Kind { Box, Sphere, Capsule, Mesh, Controller };
    virtual Kind ShapeKind() const = 0;

protected:
    friend class PhysicsWorld;
    friend struct physics_detail::ColliderState;
    physics_detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec3 center{0};
    glm::vec3 size{1};
    Kind ShapeKind() const override { return Kind::Box; }
};

class SphereCollider : public Collider {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec3 center{0};
    float radius = 0.5f;
    Kind ShapeKind() const override { return Kind::Sphere; }
};

class CapsuleCollider : public Collider {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec3 center{0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1; // 0 X, 1 Y, 2 Z
    Kind ShapeKind() const override { return Kind::Capsule; }
};

// Static triangle mesh for level geometry. On a Rigidbody it is left out of the
// body (Bullet moving meshes are not worth it here) and logged once.
class MeshCollider : public Collider {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle
    bool convex = false;        // accepted for data compatibility, ignored
    Kind ShapeKind() const override { return Kind::Mesh; }
};

} // namespace engine
