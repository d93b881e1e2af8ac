#pragma once
// Input geometry of the navigation bake: triangles in world space gathered
// from objects marked static for navigation.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class World;

// A component that contributes solid geometry to the navigation bake
// (colliders implement it; NavMeshBox is our own stand-in).
class INavGeometrySource {
public:
    virtual ~INavGeometrySource() = default;
    // Appends world-space vertices and triangles. Indices refer to `verts` as a
    // whole (add verts.size() taken on entry). Winding: cross(b - a, c - a)
    // points out of the solid, so a floor's top faces up.
    virtual void CollectNavTriangles(std::vector<glm::vec3>& verts, std::vector<int>& tris) const = 0;
    // False: the surfaces block agents but are never walked on.
    virtual bool NavWalkable() const { return true; }
};

// The 12 outward-wound triangles of a box (local centre and size) under matrix m.
void AppendBoxTriangles(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size, std::vector<glm::vec3>& verts,
                        std::vector<int>& tris);

// A box of solid geometry for the bake, in the object's local space.
class NavMeshBox : public Component, public INavGeometrySource {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool walkable = true;

    void CollectNavTriangles(std::vector<glm::vec3>& verts, std::vector<int>& tris) const override;
    bool NavWalkable() const override { return walkable; }
    bool IsPassive() const override { return true; }
};

// Everything the bake takes in.
struct NavGeometry {
    std::vector<glm::vec3> verts;
    std::vector<int> tris;              // 3 per triangle
    std::vector<unsigned char> walkable; // 1 per triangle
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    int TriangleCount() const { return int(tris.size() / 3); }
    bool Empty() const { return tris.empty(); }
    // Why the bake refuses this geometry (a level is some hundreds of metres at most); empty when fine.
    std::string TooLarge() const;
};

// Widest static geometry the bake takes on any axis, in metres.
constexpr float kMaxNavExtent = 2000.0f;

struct NavMeshSource {
    // Every enabled geometry source on an active static object or below one, in
    // the active scene and among the persistent objects. Triangles with a
    // non-finite vertex or a bad index are dropped (and reported once).
    static NavGeometry Collect(const World& world);
    static void CollectFrom(GameObject& root, NavGeometry& out);
};

} // namespace engine
