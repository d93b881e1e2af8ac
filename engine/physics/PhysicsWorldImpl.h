#pragma once
// The Bullet side of PhysicsWorld, shared by its .cpp files (one concept each: the
// world and its sync, shapes, the layer filter, contacts and events, queries) and by
// the character mover. Only engine/physics sees it.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {

// Changes whenever any transform from `t` up to (not including) `stop` is written or reparented.
inline uint64_t ChainKey(const Transform* t, const Transform* stop = nullptr) {
    uint64_t k = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent()) {
        k = (k ^ t->Version()) * 1099511628211ull;
        k = (k ^ uint64_t(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    }
    return k;
}

} // namespace physics_detail

// A private header of the physics .cpp files: they all speak physics_detail.
using namespace physics_detail;

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    struct PairRecord {
        Ref<Collider> a, b; // a has the lower InstanceId
        bool trigger = false;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
    // Consecutive points of one pair as found this step, before runs are grouped by pair.
    struct Run {
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        uint32_t first = 0, count = 0; // in runPoints / runImpulses
    };
    struct PairNow {
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        size_t first = 0, count = 0; // its points in touchPoints
        glm::vec3 impulseOnA{0};
    };
    struct SweepHit {
        Ref<Collider> mine, other;
        glm::vec3 point{0}, normal{0}; // normal points towards `mine`
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    // Ascending by key. The containers below are reused from step to step.
    std::vector<std::pair<PairKey, PairRecord>> pairs, nextPairs;
    std::vector<Run> runs;
    std::vector<ContactPoint> runPoints; // as seen from the run's a
    std::vector<float> runImpulses;
    ColliderState* runIn0 = nullptr; // what the last run was opened (or refused) for
    ColliderState* runIn1 = nullptr;
    bool runOpen = false, runSwapped = false;
    std::vector<PairNow> now;
    std::vector<ContactPoint> touchPoints;
    std::vector<SweepHit> sweepHits;
    bool structureDirty = true;
    bool matrixLoaded = false;
    uint64_t syncedWrites = ~0ull; // Transform::AnyWrites() when the last sync began
    uint32_t collides[32];
    glm::vec3 gravity{0, -9.81f, 0};
    float lastDt = 0.02f;
    PhysicsWorld* owner = nullptr;
    Impl() {
        std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
        world.setGravity(ToBt(gravity));
        world.getPairCache()->setOverlapFilterCallback(this);
    }

    ~Impl() override {
        // Take every object out before the world goes.
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->inWorld) world.removeCollisionObject(c->object.get());
    }

    // ---- layer matrix ----
    void LoadMatrix();
    void SetIgnore(int a, int b, bool ignore, bool refresh);
    bool LayersCollide(int a, int b) const;
    void RefreshAllProxies();

    // ---- classification ----
    enum class Mobility { Static, Kinematic, Dynamic };
    struct Info {
        int kind = 0;
        ColliderState* col = nullptr;
        BodyState* body = nullptr;
        Rigidbody* rb = nullptr; // the simulated body it moves with
        int layer = 0;
        bool trigger = false;
        bool empty = false;
        Mobility mobility = Mobility::Static;
    };

    static Info Classify(const btCollisionObject* o);
    bool PairAllowed(const Info& a, const Info& b) const;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // The collider a contact on `o` belongs to; `child` is the compound child index.
    static Collider* Resolve(const btCollisionObject* o, int child);
    static ColliderState* ResolveState(const btCollisionObject* o, int child);
    // The collider every contact on `o` belongs to; null when that depends on the child.
    static ColliderState* SingleState(const btCollisionObject* o);

    // ---- shapes ----
    ShapeKey ShapeKeyOf(const Collider& c, const glm::vec3& scale) const;
    // ShapeKeyOf(collider, scale) == cs.shapeKey, without making the key.
    static bool ShapeUnchanged(const ColliderState& cs, const glm::vec3& scale);
    static float Positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

    // Builds the shape centred on its own origin; `offset` places it in the object's frame.
    void BuildShape(ColliderState& cs);
    static btTransform ColliderPose(const ColliderState& cs);
    static btTransform BodyPose(const BodyState& bs);

    // ---- structure ----
    static Rigidbody* NearestBody(const Collider& c);
    // A body colliding with this collider's shape directly lets go of it (before it is rebuilt or freed).
    void Unshare(ColliderState& cs);
    void Detach(ColliderState& cs);
    void Attach(ColliderState& cs, BodyState* body);
    void ResolveOwners();
    void ApplyBodyProps(BodyState& bs);
    static bool PropsStale(const BodyState& bs);
    // Fields written since the last step matter to a force applied now.
    void FreshProps(BodyState& bs);
    void RebuildCompound(BodyState& bs);

    // ---- sync ----
    // posesFresh: no transform anywhere was written since the last sync, so no pose can have changed.
    void SyncColliders(bool posesFresh);
    void Teleport(BodyState& bs, const btTransform& pose);
    void SyncBodies(bool forStep, float dt, bool posesFresh);
    void Sync(bool forStep, float dt);

    // ---- sweeps of code-driven moves ----
    struct SweepAll : btCollisionWorld::ConvexResultCallback {
        Impl* impl;
        Info self;
        const btCollisionObject* selfObject;
        std::vector<std::pair<const btCollisionObject*, btCollisionWorld::LocalConvexResult>> hits;
        std::vector<int> childIndex;
        std::vector<btVector3> points, normals;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!o || o == selfObject) return false;
            return impl->PairAllowedForSweep(self, Classify(o));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.emplace_back(r.m_hitCollisionObject, r);
            childIndex.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            points.push_back(r.m_hitPointLocal);
            normals.push_back(n);
            return m_closestHitFraction; // keep collecting everything along the way
        }
    };

    bool PairAllowedForSweep(const Info& self, const Info& other) const;
    void SweepBody(BodyState& bs, const btTransform& from, const btTransform& to);

    // ---- contact pairs and events ----
    glm::vec3 VelocityOf(const Collider* c) const;
    static Collider::Kind KindOf(const Collider* c);
    static Rigidbody* AttachedOf(const Collider* c);
    // The body's transform when there is a body, else the collider's.
    static Transform* TransformOf(const Rigidbody* rb, const Collider* c);
    static PairKey KeyOf(const Collider* a, const Collider* b);
    // c0, c1: the simulated colliders' states (null: not simulated).
    void AddContact(ColliderState* c0, ColliderState* c1, const glm::vec3& point, const glm::vec3& normalTo0, float separation, float impulse);
    // Fills `now` (ascending by key) from this step's manifolds and sweeps.
    void GatherPairs();

    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        PairKey key;
        // Enter and stay: the pair's record in `pairs` holds the colliders; it sat at `hint`
        // when delivery began. An exit's record is gone, so the event holds them itself.
        size_t hint = 0;
        Ref<Collider> a, b;
        // Each side's body, transform and speed as they were when the step ended, for its Collision.
        Rigidbody* rbA = nullptr;
        Rigidbody* rbB = nullptr;
        Transform* tA = nullptr;
        Transform* tB = nullptr;
        glm::vec3 velA{0}, velB{0};
        glm::vec3 impulseOnA{0};
        // As seen from a, copied when delivered; in touchPoints, which outlives the delivery.
        size_t contactsFirst = 0, contactsCount = 0;
    };

    Event MakeEvent(Phase phase, bool trigger, Collider* a, Collider* b) const;
    // What a (or b, when forB) is told about `other`.
    static Collision MakeCollision(const Event& e, Collider* other, bool forB);
    static void FillContacts(Collision& c, Collider* self, const ContactPoint* contacts, size_t count, bool mirrored);
    void DeliverSide(const Event& e, Collider* self, Collider* other, bool forB);
    // The colliders of an enter or stay event; null when the pair ended during delivery.
    const PairRecord* RecordOf(const Event& e) const;
    void Deliver(std::vector<Event>& events);
    void UpdatePairsAndNotify();
    void EndPairsOf(Collider& c);

    // ---- step ----
    void Step(float dt);
};

namespace physics_detail {

struct QueryFilter {
    uint32_t mask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    bool Accept(const Collider* c) const {
        if (!c || !c->IsSimulated()) return false;
        if (c->isTrigger && !hitTriggers) return false;
        int layer = c->gameObject()->layer;
        if (layer < 0 || layer > 31) return false;
        return (mask >> layer) & 1u;
    }
    // Cheap pre-check on whole objects; compound children are checked one by one later.
    bool MayAccept(const btCollisionObject* o) const {
        if (!o) return false;
        if (o->getUserIndex() == kBodyObject) return !static_cast<BodyState*>(o->getUserPointer())->children.empty();
        auto* cs = static_cast<ColliderState*>(o->getUserPointer());
        return cs && Accept(cs->collider);
    }
};

struct SweepClosest : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    const PhysicsWorld::Impl* impl = nullptr;
    int selfLayer = -1; // >= 0: also honour the collision matrix (controllers)
    btVector3 dir{0, 0, 0};
    bool skipAway = false; // ignore surfaces the motion leaves or grazes
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o || o == self) return false;
        if (selfLayer >= 0) {
            auto i = PhysicsWorld::Impl::Classify(o);
            if (i.trigger || i.empty || !impl->LayersCollide(selfLayer, i.layer)) return false;
        }
        return filter.MayAccept(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::Resolve(r.m_hitCollisionObject, child);
        if (!filter.Accept(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        if (skipAway && n.dot(dir) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Deepest penetration of a controller, as a push that gets it out.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const PhysicsWorld::Impl* impl = nullptr;
    int layer = 0;
    float deepest = 0;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o || o == self) return false;
        auto i = PhysicsWorld::Impl::Classify(o);
        return !i.trigger && !i.empty && impl->LayersCollide(layer, i.layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            push = (w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
        }
        return 0;
    }
};

} // namespace physics_detail

} // namespace engine
