#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine {

void Collider::CollectNavTriangles(std::vector<glm::vec3>& verts, std::vector<int>& tris) const {
    // Triggers (pick-ups) and the walkers themselves are not ground to walk on.
    if (isTrigger || !enabled() || ShapeKind() == Kind::Controller || !transform()) return;
    glm::mat4 m = transform()->localToWorldMatrix();
    switch (ShapeKind()) {
    case Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(*this);
        AppendBoxTriangles(m, b.center, b.size, verts, tris);
        break;
    }
    case Kind::Sphere: {
        // Round shapes enter the bake as their bounding boxes: close enough to walk around.
        auto& s = static_cast<const SphereCollider&>(*this);
        AppendBoxTriangles(m, s.center, glm::vec3(s.radius * 2), verts, tris);
        break;
    }
    case Kind::Capsule: {
        auto& c = static_cast<const CapsuleCollider&>(*this);
        glm::vec3 size(c.radius * 2);
        int axis = c.direction >= 0 && c.direction <= 2 ? c.direction : 1;
        size[axis] = std::max(c.height, c.radius * 2);
        AppendBoxTriangles(m, c.center, size, verts, tris);
        break;
    }
    case Kind::Mesh: {
        auto& mesh = static_cast<const MeshCollider&>(*this);
        int base = int(verts.size());
        for (auto& v : mesh.vertices) verts.push_back(glm::vec3(m * glm::vec4(v, 1.0f)));
        int n = int(mesh.vertices.size());
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue; // reported when the body was built
            tris.insert(tris.end(), {base + a, base + b, base + c});
        }
        break;
    }
    case Kind::Controller: break;
    }
}

} // namespace engine
