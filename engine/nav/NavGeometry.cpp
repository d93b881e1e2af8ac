/*
 * Walks object trees, gathers triangles from the geometry sources on static objects and measures
 * the box they fill. Visit appends to one shared NavGeometry, keeping three indices and one
 * walkable flag per accepted triangle. CollectFrom computes the bounds only after its tree is
 * done, and TooLarge judges the geometry by those bounds.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

void AppendBoxTriangles(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size, std::vector<glm::vec3>& verts,
                        std::vector<int>& tris) {
    glm::vec3 h = size * 0.5f;
    int base = int(verts.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 (binary 101) is the corner at +x, -y, +z.
        glm::vec3 c(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        verts.push_back(glm::vec3(m * glm::vec4(center + c, 1.0f)));
    }
    glm::vec3 mid = glm::vec3(m * glm::vec4(center, 1.0f));
    // Corner bits: x = 1, y = 2, z = 4. Each face as a quad, wound outwards below.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto& f : faces) {
        int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        const glm::vec3 &a = verts[size_t(q[0])], &b = verts[size_t(q[1])], &c = verts[size_t(q[2])];
        glm::vec3 n = glm::cross(b - a, c - a);
        // The midpoint of the diagonal a-c is the face centre. For the face {0, 4, 5, 1} of an
        // unrotated box n points up while the face lies below the middle, so the dot product is
        // negative and the order becomes 0, 1, 5, 4.
        glm::vec3 faceMid = (a + c) * 0.5f;
        // Mirrored or any scale: pick the winding from the geometry itself.
        if (glm::dot(n, faceMid - mid) < 0) std::swap(q[1], q[3]);
        // Both triangles share the diagonal q[0]-q[2], so the one swap above reverses both.
        tris.insert(tris.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
}

void NavMeshBox::CollectNavTriangles(std::vector<glm::vec3>& verts, std::vector<int>& tris) const {
    const Transform* t = transform();
    if (!t) return;
    AppendBoxTriangles(t->localToWorldMatrix(), center, size, verts, tris);
}

namespace {

void Visit(GameObject& obj, bool underStatic, NavGeometry& out) {
    // A loose tree (checked before any world owns it) has no hierarchy state yet: parents were visited first.
    bool active = obj.world() ? obj.activeInHierarchy() : obj.activeSelf();
    // Returning before the children are visited leaves out the whole subtree.
    if (!active || obj.IsDestroyPending()) return;
    // Static is inherited: below a static object everything is collected, whatever its own flag
    // says.
    bool collect = underStatic || obj.isStatic;
    if (collect) {
        for (auto& c : obj.Components()) {
            auto* src = dynamic_cast<const INavGeometrySource*>(c.get());
            if (!src || !c->enabled() || !c->IsAlive()) continue;
            // Scratch lists let the indices be checked against this source's own vertices before
            // they are shifted by base.
            std::vector<glm::vec3> verts;
            std::vector<int> tris;
            src->CollectNavTriangles(verts, tris);
            bool reported = false;
            int base = int(out.verts.size());
            // All vertices are copied, bad ones too, so that a constant offset is enough to
            // renumber the indices.
            out.verts.insert(out.verts.end(), verts.begin(), verts.end());
            unsigned char walk = src->NavWalkable() ? 1 : 0;
            // An incomplete triple at the end of the list is ignored.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                bool ok = true;
                for (int k = 0; k < 3; ++k) {
                    int v = tris[i + size_t(k)];
                    if (v < 0 || v >= int(verts.size()) || !IsFinite(verts[size_t(v)])) ok = false;
                }
                if (!ok) {
                    if (!reported)
                        Log::Warning("navigation bake: dropped bad triangles (index out of range or non-finite vertex) from " +
                                     obj.Path());
                    reported = true;
                    continue;
                }
                for (int k = 0; k < 3; ++k) out.tris.push_back(base + tris[i + size_t(k)]);
                // Pushed only together with three indices, which keeps walkable parallel to the
                // triangles.
                out.walkable.push_back(walk);
            }
        }
    }
    for (auto& child : obj.Children()) Visit(*child, collect, out);
}

} // namespace

void NavMeshSource::CollectFrom(GameObject& root, NavGeometry& out) {
    Visit(root, false, out);
    if (out.tris.empty()) return;
    glm::vec3 lo(Infinity), hi(-Infinity);
    // Goes over the indices, not the vertices, because verts may still hold non-finite points that
    // no kept triangle uses. The list includes triangles from earlier roots, so the box covers
    // them as well.
    for (int v : out.tris) {
        lo = glm::min(lo, out.verts[size_t(v)]);
        hi = glm::max(hi, out.verts[size_t(v)]);
    }
    out.boundsMin = lo;
    out.boundsMax = hi;
}

std::string NavGeometry::TooLarge() const {
    if (Empty()) return {};
    glm::vec3 span = boundsMax - boundsMin;
    float widest = std::max({span.x, span.y, span.z});
    // The difference of two finite floats can still overflow to infinity, hence the first test.
    if (!std::isfinite(widest) || widest > kMaxNavExtent) {
        auto text = [](const glm::vec3& v) {
            return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
        };
        return "the static geometry spans " + text(boundsMin) + " to " + text(boundsMax) + ", more than " +
               std::to_string(int(kMaxNavExtent)) + " m on one axis";
    }
    return {};
}

NavGeometry NavMeshSource::Collect(const World& world) {
    NavGeometry g;
    for (GameObject* root : world.Roots())
        if (root) CollectFrom(*root, g);
    return g;
}

void NavMeshBox::Register(TypeRegistry& r) {
    r.Add<NavMeshBox>("NavMeshBox")
        .Field("center", &NavMeshBox::center)
        .Field("size", &NavMeshBox::size)
        .Field("walkable", &NavMeshBox::walkable);
}

} // namespace engine
