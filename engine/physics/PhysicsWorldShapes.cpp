// Bullet shapes built from collider fields, and the poses of colliders and bodies.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

namespace engine {

using namespace physics_detail;

namespace {

// Builds Bullet shapes from collider fields and computes the world poses of colliders and bodies.
// BuildShape records a key of the fields and scale it used, then creates the shape and an offset
// for its centre, which ColliderPose later applies through the transform's rotation. ShapeKeyOf
// and ShapeUnchanged walk the same field list, so the stored key can be compared without building
// a new one. A change is noticed only when it alters a value in that list.
float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

} // namespace

namespace {

// The collider fields a shape is built from, in a fixed order; `kind` is c.ShapeKind().
template <class F>
void ForEachShapeField(const Collider& c, Collider::Kind kind, const glm::vec3& scale, F&& add) {
    auto add3 = [&](const glm::vec3& v) { add(v.x), add(v.y), add(v.z); };
    // The kind leads the key, so two kinds whose other numbers happen to match still get different
    // keys.
    add(float(int(kind)));
    add(c.isTrigger ? 1.0f : 0.0f);
    add3(scale);
    switch (kind) {
    case Collider::Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(c);
        add3(b.center);
        add3(b.size);
        break;
    }
    case Collider::Kind::Sphere: {
        auto& s = static_cast<const SphereCollider&>(c);
        add3(s.center);
        add(s.radius);
        break;
    }
    case Collider::Kind::Capsule: {
        auto& s = static_cast<const CapsuleCollider&>(c);
        add3(s.center);
        add(s.radius), add(s.height), add(float(s.direction));
        break;
    }
    case Collider::Kind::Controller: {
        auto& s = static_cast<const CharacterController&>(c);
        add3(s.center);
        add(s.radius), add(s.height);
        break;
    }
    case Collider::Kind::Mesh: {
        auto& m = static_cast<const MeshCollider&>(c);
        add(float(m.vertices.size())), add(float(m.triangles.size()));
        break;
    }
    }
}

} // namespace

ShapeKey PhysicsWorld::Impl::ShapeKeyOf(const Collider& c, const glm::vec3& scale) const {
    ShapeKey k;
    ForEachShapeField(c, c.ShapeKind(), scale, [&k](float x) { k.Add(x); });
    return k;
}

bool PhysicsWorld::Impl::ShapeUnchanged(const ColliderState& cs, const glm::vec3& scale) {
    // Compared in place: this runs for every collider at every sync.
    size_t i = 0;
    // The bound is checked before the stored key is read, because the current fields may yield
    // more values than it holds. The size test at the end catches the opposite case.
    bool same = true;
    ForEachShapeField(*cs.collider, cs.kind, scale, [&](float x) {
        same = same && i < cs.shapeKey.size() && x == cs.shapeKey[i];
        ++i;
    });
    return same && i == cs.shapeKey.size();
}

void PhysicsWorld::Impl::BuildShape(ColliderState& cs) {
    // Must come first: a body may be using this shape directly, and it would be left pointing at
    // freed memory once the shape is reset.
    Unshare(cs);
    Collider& c = *cs.collider;
    glm::vec3 scale = c.transform()->lossyScale();
    // Replaced before the key is made, so the key records the scale the shape is really built
    // with.
    if (!Finite(scale)) scale = glm::vec3(1);
    cs.shapeKey = ShapeKeyOf(c, scale);
    // The shape goes before the mesh array, since a Bullet triangle mesh shape keeps a raw pointer
    // to its array.
    cs.shape.reset();
    cs.meshArray.reset();
    cs.offset = glm::vec3(0);
    const std::string where = c.gameObject()->Path();
    // The offset is scaled but not rotated: centre (0, 1, 0) at scale 2 gives (0, 2, 0). A centre
    // that is not finite counts as zero.
    auto safeCenter = [&](const glm::vec3& center) { return Finite(center) ? center * scale : glm::vec3(0); };
    switch (c.ShapeKind()) {
    case Collider::Kind::Box: {
        auto& b = static_cast<BoxCollider&>(c);
        // Mirrored scales are negative, so the absolute value is taken: size 2 at scale -3 gives a
        // half extent of 3.
        glm::vec3 half = glm::abs(b.size * scale) * 0.5f;
        if (!Finite(half)) {
            Log::Error(where + ": BoxCollider size is not a number; using 1");
            half = glm::vec3(0.5f);
        }
        half = glm::max(half, glm::vec3(1e-4f));
        auto* box = new btBoxShape(ToBt(half));
        // The margin must stay smaller than the box itself. A smallest half extent of 0.02 gives a
        // margin of 0.01, while large boxes get 0.04.
        box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        cs.shape.reset(box);
        cs.offset = safeCenter(b.center);
        break;
    }
    case Collider::Kind::Sphere: {
        auto& s = static_cast<SphereCollider&>(c);
        // A sphere cannot stretch unevenly, so the largest axis scale wins: radius 0.5 at scale
        // (1, 3, 2) becomes 1.5. Zero, negative or non-finite radii fall back to 0.0001.
        float r = std::max(Positive(s.radius * MaxAbs(scale), 1e-4f), 1e-4f);
        cs.shape.reset(new btSphereShape(r));
        cs.offset = safeCenter(s.center);
        break;
    }
    case Collider::Kind::Capsule:
    case Collider::Kind::Controller: {
        float radius, height;
        // Direction 1 is the Y axis. Controllers keep it, and a capsule with an invalid direction
        // returns to it.
        int dir = 1;
        glm::vec3 center;
        if (c.ShapeKind() == Collider::Kind::Capsule) {
            auto& s = static_cast<CapsuleCollider&>(c);
            radius = s.radius, height = s.height, dir = s.direction, center = s.center;
            if (dir < 0 || dir > 2) {
                Log::Error(where + ": CapsuleCollider direction must be 0, 1 or 2 (got " + std::to_string(dir) + ")");
                dir = 1;
            }
        } else {
            auto& s = static_cast<CharacterController&>(c);
            radius = s.radius, height = s.height, center = s.center;
        }
        // Scale along the capsule's axis stretches its height, while the larger of the other two
        // scales its radius.
        float axisScale = std::fabs(scale[dir]);
        float radial = 0;
        for (int i = 0; i < 3; ++i)
            if (i != dir) radial = std::max(radial, std::fabs(scale[i]));
        float r = std::max(Positive(radius * radial, 1e-4f), 1e-4f);
        // Bullet's capsule height excludes the round caps. Height 2 with radius 0.5 passes 1, and
        // height 0.5 with the same radius passes 0, which is a sphere.
        float h = std::isfinite(height * axisScale) ? std::max(0.0f, height * axisScale - 2 * r) : 0.0f;
        if (dir == 0) cs.shape.reset(new btCapsuleShapeX(r, h));
        else if (dir == 2) cs.shape.reset(new btCapsuleShapeZ(r, h));
        else cs.shape.reset(new btCapsuleShape(r, h));
        cs.offset = safeCenter(center);
        break;
    }
    case Collider::Kind::Mesh: {
        auto& m = static_cast<MeshCollider&>(c);
        // The Bullet mesh points straight into these two vectors, so they live in the state and
        // must not change while the shape exists. The old shape was dropped above.
        cs.meshVertices.clear();
        cs.meshIndices.clear();
        // A bad vertex is replaced, not skipped, because removing it would shift the indices of
        // those after it.
        for (auto& v : m.vertices) cs.meshVertices.push_back(ToBt(Finite(v) ? v * scale : glm::vec3(0)));
        int n = int(m.vertices.size());
        if (m.triangles.size() % 3 != 0)
            Log::Error(where + ": MeshCollider triangles: " + std::to_string(m.triangles.size()) +
                       " indices is not a whole number of triangles; the rest is ignored");
        // Writing the test as t + 2 avoids unsigned wraparound on short lists. With 7 indices,
        // triangles start at 0 and 3 and the last index is left over.
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            int a = m.triangles[t], b = m.triangles[t + 1], d = m.triangles[t + 2];
            if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) {
                Log::Error(where + ": MeshCollider triangle " + std::to_string(t / 3) +
                           " uses a vertex index out of range (" + std::to_string(n) + " vertices); skipped");
                continue;
            }
            cs.meshIndices.insert(cs.meshIndices.end(), {a, b, d});
        }
        // The shape stays null here, so users of the state have to allow for a collider without
        // one.
        if (cs.meshIndices.empty()) break; // nothing to collide with
        btIndexedMesh mesh;
        mesh.m_numTriangles = int(cs.meshIndices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(cs.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = int(cs.meshVertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(cs.meshVertices.data());
        // btVector3 carries a fourth, padding component, so the stride is its full size and not
        // three floats.
        mesh.m_vertexStride = sizeof(btVector3);
        mesh.m_vertexType = PHY_FLOAT;
        static_assert(sizeof(btScalar) == sizeof(float), "Bullet built with doubles");
        cs.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        cs.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
        // The shape does not own the array, which is why the state keeps it. The flag asks Bullet
        // for quantised bounds, which make the tree smaller.
        cs.shape.reset(new btBvhTriangleMeshShape(cs.meshArray.get(), true));
        break;
    }
    }
}

btTransform PhysicsWorld::Impl::ColliderPose(const ColliderState& cs) {
    Transform* t = cs.transform;
    glm::quat r = t->rotation();
    // The offset already includes scale, so only rotation is applied. An offset of (0, 2, 0)
    // turned 90 degrees about Z becomes (-2, 0, 0).
    glm::vec3 p = t->position() + r * cs.offset;
    if (!Finite(p) || !Finite(r)) return btTransform::getIdentity();
    // Rotation is cleared after the position is computed, so the centre of a tilted controller
    // still follows the tilt.
    if (cs.collider->ShapeKind() == Collider::Kind::Controller) r = glm::quat(1, 0, 0, 0); // always upright
    return Pose(p, r);
}

btTransform PhysicsWorld::Impl::BodyPose(const BodyState& bs) {
    Transform* t = bs.transform;
    glm::vec3 p = t->position();
    glm::quat r = t->rotation();
    // A NaN or infinite transform is replaced by the identity pose, which puts the body at the
    // world origin instead of passing such values to Bullet.
    if (!Finite(p) || !Finite(r)) return btTransform::getIdentity();
    return Pose(p, r);
}

} // namespace engine
