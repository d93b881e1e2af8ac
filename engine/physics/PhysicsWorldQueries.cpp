// Ray casts, sphere casts and overlaps against the simulation.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Answers ray casts, sphere casts and sphere overlaps against the Bullet world. Each query rejects
// unusable input, calls Sync, runs one Bullet test with a collector callback and converts what was
// collected into engine results. Filtering happens in two stages: needsCollision discards whole
// objects cheaply, then addSingleResult resolves the child that was hit and checks that collider
// against the layer mask and trigger rule. Directions need not be unit length, because distances
// run along the normalised vector.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::Resolve(r.m_collisionObject, child);
        // Returning the fraction unchanged means a rejected child does not shorten the ray, so
        // colliders behind it can still be found.
        if (!filter.Accept(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back(Hit{c, float(r.m_hitFraction), n});
        m_collisionObject = r.m_collisionObject;
        // Shortening the ray lets Bullet skip whatever lies farther away. Farther hits accepted
        // earlier stay in the list, so Raycast has to sort even when it wants one hit.
        if (!all) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Collects the colliders touching a probe object. One collider can produce several contact points,
// so seen admits it once and found holds the result.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    std::vector<Collider*> found;
    std::set<Collider*> seen;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && filter.MayAccept(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Distance is negative when shapes penetrate and positive across a gap. A gap of 0.00005
        // still counts as touching, one of 0.001 does not.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe can be on either side of the contact, so the other object and its child index
        // must be taken from the same side.
        bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::Impl::Resolve(other, selfIs0 ? i1 : i0);
        if (filter.Accept(c) && seen.insert(c).second) found.push_back(c);
        return 0;
    }
};

RaycastHit MakeHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.rigidbody = c->attachedRigidbody();
    // A collider attached to a body reports the body's transform, not its own.
    h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
    return h;
}

constexpr float kFarthest = 1e5f; // rays and sweeps longer than this are cut here

} // namespace


std::vector<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                                              QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> out;
    // NaN would slip past the <= 0 test, so it is checked separately. Infinity is accepted and cut
    // to kFarthest below.
    if (!Finite(origin) || !Finite(dir) || std::isnan(maxDistance) || maxDistance <= 0) return out;
    float len = glm::length(dir);
    if (len < 1e-8f) return out;
    glm::vec3 d = dir / len;
    float dist = std::min(maxDistance, kFarthest);
    Sync();
    btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
    RayCollector cb;
    // A mask of -1 converts to all 32 bits set, which accepts layers 0 to 31.
    cb.filter = QueryFilter{uint32_t(mask), HitsTriggers(q)};
    cb.all = all;
    impl_->world.rayTest(from, to, cb);
    // Sorting must come before the duplicate check, so that the hit kept for a collider is its
    // nearest one, for example when a ray crosses several triangles of one mesh.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::set<Collider*> seen;
    for (auto& h : cb.hits) {
        if (!seen.insert(h.collider).second) continue;
        glm::vec3 n = ToGlm(h.normal);
        if (glm::length(n) > 0) n = glm::normalize(n);
        // The fraction refers to the cut length, not to maxDistance: 0.25 of a 100 unit ray is 25
        // units.
        out.push_back(MakeHit(h.collider, origin + d * (h.fraction * dist), n, h.fraction * dist));
        if (!all) break;
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                                   float maxDistance, int mask, QueryTriggerInteraction q) {
    if (!Finite(origin) || !Finite(dir) || !std::isfinite(radius) || radius < 0 || std::isnan(maxDistance) ||
        maxDistance <= 0)
        return std::nullopt;
    float len = glm::length(dir);
    if (len < 1e-8f) return std::nullopt;
    glm::vec3 d = dir / len;
    float dist = std::min(maxDistance, kFarthest);
    Sync();
    // Radius 0 is valid input and becomes a tiny sphere, so the cast behaves almost like a ray.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // selfLayer keeps its default of -1 here, so the collision matrix is not consulted and just
    // the mask and trigger rule apply.
    SweepClosest cb;
    cb.filter = QueryFilter{uint32_t(mask), HitsTriggers(q)};
    cb.impl = impl_.get();
    btTransform from = Pose(origin, glm::quat(1, 0, 0, 0)), to = Pose(origin + d * dist, glm::quat(1, 0, 0, 0));
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.collider) return std::nullopt;
    // The distance is how far the sphere's centre travelled, not how far away the contact point
    // is. Radius 1 cast straight at a wall 10 units off gives about 9.
    return MakeHit(cb.collider, ToGlm(cb.point), ToGlm(cb.normal), float(cb.m_closestHitFraction) * dist);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, int mask,
                                                   QueryTriggerInteraction q) {
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0) return {};
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world. It holds a raw pointer to the sphere, so both must live
    // until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(centre, glm::quat(1, 0, 0, 0)));
    OverlapCollector cb;
    cb.filter = QueryFilter{uint32_t(mask), HitsTriggers(q)};
    cb.self = &probe;
    impl_->world.contactTest(&probe, cb);
    // Ordering by InstanceId keeps the result independent of the order in which Bullet visits
    // objects.
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    return cb.found;
}

} // namespace engine
