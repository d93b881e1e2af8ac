#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

namespace {

// Contact points farther apart than this are not a touch yet.
constexpr float kTouchDistance = 0.01f;

// Changes whenever any transform from `t` up to (not including) `stop` is written or reparented.
uint64_t ChainKey(const Transform* t, const Transform* stop = nullptr) {
    uint64_t k = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent()) {
        k = (k ^ t->Version()) * 1099511628211ull;
        k = (k ^ uint64_t(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    }
    return k;
}

float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Our drag (v *= 1 / (1 + drag dt)) as Bullet's per-second damping fraction.
float BulletDamping(float drag, float dt) {
    if (!std::isfinite(drag) || drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

std::string ProjectFile() {
    const std::string& root = Project::ContentRoot();
    return (root.empty() ? std::string("project.yaml") : root + "/project.yaml");
}

} // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    struct PairRecord {
        Ref<Collider> a, b; // a has the lower InstanceId
        bool trigger = false;
    };
    struct PairNow {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> contactsForA;
        glm::vec3 impulseOnA{0};
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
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
    std::map<PairKey, PairRecord> pairs;
    std::vector<SweepHit> sweepHits;
    bool structureDirty = true;
    bool matrixLoaded = false;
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
    void LoadMatrix() {
        matrixLoaded = true;
        std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
        const YAML::Node& settings = Project::Settings();
        if (!settings || !settings.IsMap()) return;
        YAML::Node phys = settings["physics"];
        if (!phys) return;
        auto where = [](const YAML::Node& n) { return ProjectFile() + ":" + std::to_string(n.Mark().line + 1); };
        if (!phys.IsMap()) {
            Log::Error(where(phys) + ": physics: expected a map");
            return;
        }
        YAML::Node ignore = phys["ignore"];
        if (!ignore) return;
        if (!ignore.IsSequence()) {
            Log::Error(where(ignore) + ": physics.ignore: expected a list of [layerA, layerB] pairs");
            return;
        }
        for (const auto& item : ignore) {
            if (!item.IsSequence() || item.size() != 2) {
                Log::Error(where(item) + ": physics.ignore: expected a pair [layerA, layerB]");
                continue;
            }
            int layers[2];
            bool ok = true;
            for (int i = 0; i < 2; ++i) {
                const YAML::Node n = item[size_t(i)];
                std::string word = n.IsScalar() ? n.Scalar() : std::string();
                int layer = Project::NameToLayer(word);
                if (layer < 0 && !word.empty() && std::all_of(word.begin(), word.end(), ::isdigit)) {
                    layer = std::stoi(word);
                    if (layer > 31) layer = -1;
                }
                if (layer < 0) {
                    Log::Error(where(n) + ": physics.ignore: unknown layer '" + word + "'");
                    ok = false;
                }
                layers[i] = layer;
            }
            if (ok) SetIgnore(layers[0], layers[1], true, false);
        }
    }

    void SetIgnore(int a, int b, bool ignore, bool refresh) {
        if (a < 0 || a > 31 || b < 0 || b > 31) {
            Log::Error("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " +
                       std::to_string(b) + ")");
            return;
        }
        if (ignore) {
            collides[a] &= ~(1u << b);
            collides[b] &= ~(1u << a);
        } else {
            collides[a] |= 1u << b;
            collides[b] |= 1u << a;
        }
        if (refresh) RefreshAllProxies();
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (collides[a] >> b) & 1u;
    }

    void RefreshAllProxies() {
        auto& objs = world.getCollisionObjectArray();
        for (int i = 0; i < objs.size(); ++i) world.refreshBroadphaseProxy(objs[i]);
    }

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

    static Info Classify(const btCollisionObject* o) {
        Info i;
        i.kind = o->getUserIndex();
        if (i.kind == kBodyObject) {
            i.body = static_cast<BodyState*>(o->getUserPointer());
            i.rb = i.body->rb;
            i.layer = i.body->layer;
            i.empty = i.body->children.empty();
            i.mobility = i.body->builtKinematic ? Mobility::Kinematic : Mobility::Dynamic;
        } else {
            i.col = static_cast<ColliderState*>(o->getUserPointer());
            if (!i.col) return i;
            i.layer = i.col->layer;
            i.trigger = i.kind == kTriggerObject;
            i.rb = i.col->attached;
            if (i.kind == kControllerObject) i.mobility = Mobility::Kinematic;
            else if (i.rb && i.rb->state_) i.mobility = i.rb->state_->builtKinematic ? Mobility::Kinematic : Mobility::Dynamic;
        }
        return i;
    }

    bool PairAllowed(const Info& a, const Info& b) const {
        if (a.empty || b.empty) return false;
        if (a.rb && a.rb == b.rb) return false;
        if (a.col && a.col == b.col) return false;
        if (!LayersCollide(a.layer, b.layer)) return false;
        if (a.trigger || b.trigger) return a.mobility != Mobility::Static || b.mobility != Mobility::Static;
        if (a.kind == kControllerObject && b.kind == kControllerObject) return false;
        return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return false;
        return PairAllowed(Classify(o0), Classify(o1));
    }

    // The collider a contact on `o` belongs to; `child` is the compound child index.
    static Collider* Resolve(const btCollisionObject* o, int child) {
        if (o->getUserIndex() == kBodyObject) {
            auto* bs = static_cast<BodyState*>(o->getUserPointer());
            if (bs->children.empty()) return nullptr;
            if (child < 0 || size_t(child) >= bs->children.size()) child = 0;
            return bs->children[size_t(child)]->collider;
        }
        auto* cs = static_cast<ColliderState*>(o->getUserPointer());
        return cs ? cs->collider : nullptr;
    }

    // ---- shapes ----
    std::vector<float> ShapeKeyOf(const Collider& c, const glm::vec3& scale) const {
        std::vector<float> k{float(int(c.ShapeKind())), c.isTrigger ? 1.0f : 0.0f, scale.x, scale.y, scale.z};
        auto addV = [&k](const glm::vec3& v) { k.insert(k.end(), {v.x, v.y, v.z}); };
        switch (c.ShapeKind()) {
        case Collider::Kind::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            addV(b.center);
            addV(b.size);
            break;
        }
        case Collider::Kind::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            addV(s.center);
            k.push_back(s.radius);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& s = static_cast<const CapsuleCollider&>(c);
            addV(s.center);
            k.insert(k.end(), {s.radius, s.height, float(s.direction)});
            break;
        }
        case Collider::Kind::Controller: {
            auto& s = static_cast<const CharacterController&>(c);
            addV(s.center);
            k.insert(k.end(), {s.radius, s.height});
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            k.insert(k.end(), {float(m.vertices.size()), float(m.triangles.size())});
            break;
        }
        }
        return k;
    }

    static float Positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

    // Builds the shape centred on its own origin; `offset` places it in the object's frame.
    void BuildShape(ColliderState& cs) {
        Collider& c = *cs.collider;
        glm::vec3 scale = c.transform()->lossyScale();
        if (!Finite(scale)) scale = glm::vec3(1);
        cs.shapeKey = ShapeKeyOf(c, scale);
        cs.shape.reset();
        cs.meshArray.reset();
        cs.offset = glm::vec3(0);
        const std::string where = c.gameObject()->Path();
        auto safeCenter = [&](const glm::vec3& center) { return Finite(center) ? center * scale : glm::vec3(0); };
        switch (c.ShapeKind()) {
        case Collider::Kind::Box: {
            auto& b = static_cast<BoxCollider&>(c);
            glm::vec3 half = glm::abs(b.size * scale) * 0.5f;
            if (!Finite(half)) {
                Log::Error(where + ": BoxCollider size is not a number; using 1");
                half = glm::vec3(0.5f);
            }
            half = glm::max(half, glm::vec3(1e-4f));
            auto* box = new btBoxShape(ToBt(half));
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
            cs.shape.reset(box);
            cs.offset = safeCenter(b.center);
            break;
        }
        case Collider::Kind::Sphere: {
            auto& s = static_cast<SphereCollider&>(c);
            float r = std::max(Positive(s.radius * MaxAbs(scale), 1e-4f), 1e-4f);
            cs.shape.reset(new btSphereShape(r));
            cs.offset = safeCenter(s.center);
            break;
        }
        case Collider::Kind::Capsule:
        case Collider::Kind::Controller: {
            float radius, height;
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
            float axisScale = std::fabs(scale[dir]);
            float radial = 0;
            for (int i = 0; i < 3; ++i)
                if (i != dir) radial = std::max(radial, std::fabs(scale[i]));
            float r = std::max(Positive(radius * radial, 1e-4f), 1e-4f);
            float h = std::isfinite(height * axisScale) ? std::max(0.0f, height * axisScale - 2 * r) : 0.0f;
            if (dir == 0) cs.shape.reset(new btCapsuleShapeX(r, h));
            else if (dir == 2) cs.shape.reset(new btCapsuleShapeZ(r, h));
            else cs.shape.reset(new btCapsuleShape(r, h));
            cs.offset = safeCenter(center);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            cs.meshVertices.clear();
            cs.meshIndices.clear();
            for (auto& v : m.vertices) cs.meshVertices.push_back(ToBt(Finite(v) ? v * scale : glm::vec3(0)));
            int n = int(m.vertices.size());
            if (m.triangles.size() % 3 != 0)
                Log::Error(where + ": MeshCollider triangles: " + std::to_string(m.triangles.size()) +
                           " indices is not a whole number of triangles; the rest is ignored");
            for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
                int a = m.triangles[t], b = m.triangles[t + 1], d = m.triangles[t + 2];
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) {
                    Log::Error(where + ": MeshCollider triangle " + std::to_string(t / 3) +
                               " uses a vertex index out of range (" + std::to_string(n) + " vertices); skipped");
                    continue;
                }
                cs.meshIndices.insert(cs.meshIndices.end(), {a, b, d});
            }
            if (cs.meshIndices.empty()) break; // nothing to collide with
            btIndexedMesh mesh;
            mesh.m_numTriangles = int(cs.meshIndices.size() / 3);
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(cs.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = int(cs.meshVertices.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(cs.meshVertices.data());
            mesh.m_vertexStride = sizeof(btVector3);
            mesh.m_vertexType = PHY_FLOAT;
            static_assert(sizeof(btScalar) == sizeof(float), "Bullet built with doubles");
            cs.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            cs.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
            cs.shape.reset(new btBvhTriangleMeshShape(cs.meshArray.get(), true));
            break;
        }
        }
    }

    static btTransform ColliderPose(const ColliderState& cs) {
        Transform* t = cs.collider->transform();
        glm::quat r = t->rotation();
        glm::vec3 p = t->position() + r * cs.offset;
        if (!Finite(p) || !Finite(r)) return btTransform::getIdentity();
        if (cs.collider->ShapeKind() == Collider::Kind::Controller) r = glm::quat(1, 0, 0, 0); // always upright
        return Pose(p, r);
    }

    static btTransform BodyPose(const BodyState& bs) {
        Transform* t = bs.rb->transform();
        glm::vec3 p = t->position();
        glm::quat r = t->rotation();
        if (!Finite(p) || !Finite(r)) return btTransform::getIdentity();
        return Pose(p, r);
    }

    // ---- structure ----
    static Rigidbody* NearestBody(const Collider& c) {
        for (GameObject* o = c.gameObject(); o; o = o->parent())
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state_) return rb;
        return nullptr;
    }

    void Detach(ColliderState& cs) {
        if (cs.owner) {
            auto& ch = cs.owner->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &cs), ch.end());
            cs.owner->compoundDirty = true;
            cs.owner = nullptr;
        }
        if (cs.object) {
            if (cs.inWorld) world.removeCollisionObject(cs.object.get());
            cs.inWorld = false;
            cs.object.reset();
        }
    }

    void Attach(ColliderState& cs, BodyState* body) {
        Collider& c = *cs.collider;
        cs.layer = c.gameObject()->layer;
        cs.builtTrigger = c.isTrigger;
        if (body) {
            cs.owner = body;
            body->children.push_back(&cs);
            body->compoundDirty = true;
            return;
        }
        if (!cs.shape) return;
        cs.object = std::make_unique<btCollisionObject>();
        btCollisionObject* o = cs.object.get();
        o->setCollisionShape(cs.shape.get());
        o->setUserPointer(&cs);
        int kind = c.ShapeKind() == Collider::Kind::Controller ? kControllerObject
                   : c.isTrigger                                ? kTriggerObject
                                                                : kStaticObject;
        o->setUserIndex(kind);
        int flags = 0;
        if (kind == kStaticObject) {
            flags = btCollisionObject::CF_STATIC_OBJECT;
        } else {
            flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (cs.attached || kind == kControllerObject ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                              : btCollisionObject::CF_STATIC_OBJECT);
        }
        if (kind == kControllerObject) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setCollisionFlags(flags);
        o->setWorldTransform(ColliderPose(cs));
        // Static geometry never wakes anything by itself; triggers and controllers always look.
        if (kind == kStaticObject) o->setActivationState(ISLAND_SLEEPING);
        else o->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        cs.inWorld = true;
        cs.poseKey = ChainKey(c.transform());
    }

    void ResolveOwners() {
        structureDirty = false;
        for (auto& up : colliders) {
            ColliderState& cs = *up;
            Collider& c = *cs.collider;
            bool controller = c.ShapeKind() == Collider::Kind::Controller;
            Rigidbody* rb = controller ? nullptr : NearestBody(c);
            BodyState* want = nullptr;
            if (rb && !c.isTrigger) {
                if (c.ShapeKind() == Collider::Kind::Mesh) {
                    if (!cs.meshWarned)
                        Log::Warning(c.gameObject()->Path() +
                                     ": a MeshCollider cannot move with a Rigidbody; it is left out of the body");
                    cs.meshWarned = true;
                } else {
                    want = rb->state_;
                }
            }
            bool hasPlace = want ? cs.owner == want : (cs.object != nullptr || !cs.shape);
            if (hasPlace && !cs.replace && cs.attached == rb && cs.builtTrigger == c.isTrigger) continue;
            cs.replace = false;
            Detach(cs);
            cs.attached = (c.ShapeKind() == Collider::Kind::Mesh && !c.isTrigger) ? nullptr : rb;
            if (want == nullptr && c.ShapeKind() == Collider::Kind::Mesh) cs.attached = nullptr;
            Attach(cs, want);
        }
    }

    void ApplyBodyProps(BodyState& bs) {
        Rigidbody& rb = *bs.rb;
        btRigidBody* b = bs.body.get();
        float mass = rb.mass;
        if (!std::isfinite(mass) || mass <= 0) {
            if (!bs.massWarned)
                Log::Warning(rb.gameObject()->Path() + ": Rigidbody mass must be a positive number (got " +
                             std::to_string(mass) + "); using 1");
            bs.massWarned = true;
            mass = 1;
        }
        bool wasIn = bs.inWorld;
        if (wasIn) world.removeRigidBody(b);
        btVector3 lin = b->getLinearVelocity(), ang = b->getAngularVelocity();
        int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (rb.isKinematic) {
            b->setMassProps(0, btVector3(0, 0, 0));
            b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            lin = ang = btVector3(0, 0, 0);
        } else {
            btVector3 inertia(1, 1, 1);
            if (!bs.children.empty() && bs.compound) bs.compound->calculateLocalInertia(mass, inertia);
            else inertia *= mass * 0.1f;
            b->setMassProps(mass, inertia);
            b->setCollisionFlags(flags);
            if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
            b->activate(true);
        }
        b->updateInertiaTensor();
        int c = int(rb.constraints);
        auto free = [c](RigidbodyConstraints f) { return (c & int(f)) ? 0.0f : 1.0f; };
        b->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
        b->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
        b->setDamping(BulletDamping(rb.drag, lastDt), BulletDamping(rb.angularDrag, lastDt));
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setLinearVelocity(lin);
        b->setAngularVelocity(ang);
        world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b->setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        bs.inWorld = true;
        bs.builtKinematic = rb.isKinematic;
        bs.builtMass = rb.mass;
        bs.builtConstraints = c;
        bs.builtGravity = rb.useGravity;
        bs.builtDrag = rb.drag;
        bs.builtAngularDrag = rb.angularDrag;
        bs.layer = rb.gameObject()->layer;
        bs.propsDirty = false;
    }

    static bool PropsStale(const BodyState& bs) {
        const Rigidbody& rb = *bs.rb;
        return bs.propsDirty || rb.isKinematic != bs.builtKinematic || rb.mass != bs.builtMass ||
               int(rb.constraints) != bs.builtConstraints || rb.useGravity != bs.builtGravity ||
               rb.drag != bs.builtDrag || rb.angularDrag != bs.builtAngularDrag;
    }

    // Fields written since the last step matter to a force applied now.
    void FreshProps(BodyState& bs) {
        if (PropsStale(bs)) ApplyBodyProps(bs);
    }

    void RebuildCompound(BodyState& bs) {
        bs.compoundDirty = false;
        btTransform inv = BodyPose(bs).inverse();
        auto compound = std::make_unique<btCompoundShape>(true, int(bs.children.size()));
        std::vector<ColliderState*> kept;
        for (ColliderState* ch : bs.children) {
            if (!ch->shape) continue;
            compound->addChildShape(inv * ColliderPose(*ch), ch->shape.get());
            kept.push_back(ch);
        }
        bs.children = kept; // child index == compound index
        btRigidBody* b = bs.body.get();
        if (bs.inWorld) world.removeRigidBody(b);
        bs.inWorld = false;
        b->setCollisionShape(kept.empty() ? static_cast<btCollisionShape*>(&emptyShape) : compound.get());
        bs.compound = std::move(compound);
        ApplyBodyProps(bs); // re-adds with fresh inertia
    }

    // ---- sync ----
    void SyncColliders() {
        for (auto& up : colliders) {
            ColliderState& cs = *up;
            Collider& c = *cs.collider;
            Transform* t = c.transform();
            int layer = c.gameObject()->layer;
            if (layer != cs.layer) {
                cs.layer = layer;
                if (cs.inWorld) world.refreshBroadphaseProxy(cs.object.get());
            }
            if (c.isTrigger != cs.builtTrigger) {
                structureDirty = true;
                continue;
            }
            const Transform* stop = cs.owner ? cs.owner->rb->transform() : nullptr;
            uint64_t key = ChainKey(t, stop);
            bool moved = key != cs.poseKey;
            bool shapeChanged = false;
            // Shape parameters are plain fields: compare them each step (cheap), scale only after a move.
            if (c.ShapeKind() != Collider::Kind::Mesh || moved) {
                glm::vec3 scale = moved || cs.shapeKey.size() < 5 ? t->lossyScale()
                                                                  : glm::vec3(cs.shapeKey[2], cs.shapeKey[3], cs.shapeKey[4]);
                if (ShapeKeyOf(c, scale) != cs.shapeKey) shapeChanged = true;
            }
            if (shapeChanged) {
                if (cs.owner) {
                    BuildShape(cs);
                    cs.owner->compoundDirty = true;
                } else {
                    Detach(cs);
                    BuildShape(cs);
                    Attach(cs, nullptr);
                }
            } else if (moved) {
                if (cs.owner) cs.owner->compoundDirty = true;
                else if (cs.object) {
                    cs.object->setWorldTransform(ColliderPose(cs));
                    if (cs.inWorld) world.updateSingleAabb(cs.object.get());
                }
            }
            cs.poseKey = key;
        }
    }

    void Teleport(BodyState& bs, const btTransform& pose) {
        btRigidBody* b = bs.body.get();
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        if (!bs.builtKinematic) b->activate(true);
        if (bs.inWorld) world.updateSingleAabb(b);
    }

    void SyncBodies(bool forStep, float dt) {
        for (auto& up : bodies) {
            BodyState& bs = *up;
            Rigidbody& rb = *bs.rb;
            Transform* t = rb.transform();
            if (PropsStale(bs) || dt != lastDt) {
                if (bs.inWorld || !bs.compoundDirty) ApplyBodyProps(bs);
            }
            if (rb.gameObject()->layer != bs.layer) {
                bs.layer = rb.gameObject()->layer;
                if (bs.inWorld) world.refreshBroadphaseProxy(bs.body.get());
            }
            uint64_t key = ChainKey(t);
            if (key != bs.poseKey) {
                // Written by code since physics last placed it.
                bs.codeMoved = true;
                for (ColliderState* ch : bs.children)
                    if (ShapeKeyOf(*ch->collider, ch->collider->transform()->lossyScale()) != ch->shapeKey) {
                        BuildShape(*ch);
                        bs.compoundDirty = true;
                    }
                if (bs.compoundDirty) RebuildCompound(bs);
                Teleport(bs, BodyPose(bs));
                bs.poseKey = key;
            } else if (bs.compoundDirty) {
                RebuildCompound(bs);
            }
            if (forStep && (bs.targetPos || bs.targetRot)) {
                glm::vec3 p = bs.targetPos.value_or(t->position());
                glm::quat q = bs.targetRot.value_or(t->rotation());
                bs.targetPos.reset();
                bs.targetRot.reset();
                t->SetPositionAndRotation(p, q);
                bs.poseKey = ChainKey(t);
                btTransform pose = Pose(p, q);
                btRigidBody* b = bs.body.get();
                if (bs.builtKinematic) {
                    // Keep the interpolation pose: Bullet derives the push velocity from the difference.
                    b->setWorldTransform(pose);
                    if (bs.inWorld) world.updateSingleAabb(b);
                } else {
                    Teleport(bs, pose);
                }
                bs.codeMoved = true;
            }
        }
    }

    void Sync(bool forStep, float dt) {
        if (!matrixLoaded) LoadMatrix();
        if (structureDirty) ResolveOwners();
        SyncColliders();
        if (structureDirty) ResolveOwners();
        SyncBodies(forStep, dt);
        if (forStep) lastDt = dt;
    }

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

    bool PairAllowedForSweep(const Info& self, const Info& other) const {
        if (other.empty) return false;
        if (self.rb && self.rb == other.rb) return false;
        if (!LayersCollide(self.layer, other.layer)) return false;
        return true;
    }

    void SweepBody(BodyState& bs, const btTransform& from, const btTransform& to) {
        if (bs.children.empty() || !bs.compound) return;
        if ((from.getOrigin() - to.getOrigin()).length2() < 1e-12f && from.getRotation().angle(to.getRotation()) < 1e-6f)
            return;
        for (int i = 0; i < bs.compound->getNumChildShapes() && size_t(i) < bs.children.size(); ++i) {
            btCollisionShape* s = bs.compound->getChildShape(i);
            if (!s->isConvex()) continue;
            btTransform local = bs.compound->getChildTransform(i);
            SweepAll cb;
            cb.impl = this;
            cb.self = Classify(bs.body.get());
            cb.selfObject = bs.body.get();
            world.convexSweepTest(static_cast<btConvexShape*>(s), from * local, to * local, cb, 0);
            Collider* mine = bs.children[size_t(i)]->collider;
            for (size_t h = 0; h < cb.hits.size(); ++h) {
                Collider* other = Resolve(cb.hits[h].first, cb.childIndex[h]);
                if (!other || other == mine) continue;
                // The reported normal points from the obstacle towards the moving shape.
                sweepHits.push_back(SweepHit{Ref<Collider>(mine), Ref<Collider>(other), ToGlm(cb.points[h]),
                                             glm::normalize(ToGlm(cb.normals[h]) + glm::vec3(0, 1e-9f, 0))});
            }
        }
    }

    // ---- contact pairs and events ----
    glm::vec3 VelocityOf(const Collider* c) const {
        if (!c) return glm::vec3(0);
        if (c->ShapeKind() == Collider::Kind::Controller) return static_cast<const CharacterController*>(c)->velocity();
        Rigidbody* rb = c->state_ ? c->state_->attached : nullptr;
        if (rb && rb->state_) return rb->state_->preVelocity;
        return glm::vec3(0);
    }

    static PairKey KeyOf(const Collider* a, const Collider* b) {
        uint64_t ia = a->InstanceId(), ib = b->InstanceId();
        return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
    }

    void AddContact(std::map<PairKey, PairNow>& now, Collider* c0, Collider* c1, const glm::vec3& point,
                    const glm::vec3& normalTo0, float separation, float impulse) {
        if (!c0 || !c1 || c0 == c1) return;
        if (!c0->state_ || !c1->state_) return;
        Rigidbody* r0 = c0->state_->attached;
        if (r0 && r0 == c1->state_->attached) return;
        bool swap = c0->InstanceId() > c1->InstanceId();
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        glm::vec3 n = swap ? -normalTo0 : normalTo0;
        PairNow& p = now[KeyOf(a, b)];
        p.a = a;
        p.b = b;
        p.trigger = a->isTrigger || b->isTrigger;
        if (!p.trigger) {
            p.contactsForA.push_back(ContactPoint{point, n, separation, a, b});
            p.impulseOnA += n * impulse;
        }
    }

    std::map<PairKey, PairNow> GatherPairs() {
        std::map<PairKey, PairNow> now;
        int count = dispatcher.getNumManifolds();
        for (int m = 0; m < count; ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* o0 = man->getBody0();
            const btCollisionObject* o1 = man->getBody1();
            for (int j = 0; j < man->getNumContacts(); ++j) {
                const btManifoldPoint& pt = man->getContactPoint(j);
                if (pt.getDistance() > kTouchDistance) continue;
                Collider* c0 = Resolve(o0, pt.m_index0);
                Collider* c1 = Resolve(o1, pt.m_index1);
                glm::vec3 point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
                AddContact(now, c0, c1, point, ToGlm(pt.m_normalWorldOnB), pt.getDistance(), pt.getAppliedImpulse());
            }
        }
        for (auto& h : sweepHits) AddContact(now, h.mine.Get(), h.other.Get(), h.point, h.normal, 0, 0);
        sweepHits.clear();
        return now;
    }

    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Ref<Collider> a, b;
        Collision forA, forB;
    };

    Collision MakeCollision(Collider* self, Collider* other, const std::vector<ContactPoint>& contacts, bool mirrored,
                            const glm::vec3& impulse) const {
        Collision c;
        c.collider = other;
        c.rigidbody = other->attachedRigidbody();
        c.gameObject = other->gameObject();
        c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
        c.relativeVelocity = VelocityOf(self) - VelocityOf(other);
        c.impulse = mirrored ? -impulse : impulse;
        c.contacts.reserve(contacts.size());
        for (const auto& p : contacts) {
            ContactPoint q = p;
            if (mirrored) q.normal = -q.normal;
            q.thisCollider = self;
            q.otherCollider = other;
            c.contacts.push_back(q);
        }
        return c;
    }

    void DeliverSide(const Event& e, Collider* self, Collider* other, const Collision& info) {
        GameObject* first = self->gameObject();
        Rigidbody* rb = self->attachedRigidbody();
        GameObject* second = rb && rb->gameObject() != first ? rb->gameObject() : nullptr;
        for (GameObject* go : {first, second}) {
            if (!go) continue;
            std::vector<Ref<Component>> targets;
            targets.reserve(go->Components().size());
            for (auto& comp : go->Components())
                if (comp->isActiveAndEnabled() && !comp->IsPassive()) targets.emplace_back(comp.get());
            for (auto& ref : targets) {
                Component* comp = ref.Get();
                if (!comp || !comp->isActiveAndEnabled() || !other->IsAlive()) continue;
                World& w = *go->world();
                if (e.trigger) {
                    if (e.phase == Phase::Enter) w.SafeCall(*comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(*other); });
                    else if (e.phase == Phase::Stay) w.SafeCall(*comp, "OnTriggerStay", [&] { comp->OnTriggerStay(*other); });
                    else w.SafeCall(*comp, "OnTriggerExit", [&] { comp->OnTriggerExit(*other); });
                } else {
                    if (e.phase == Phase::Enter) w.SafeCall(*comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(info); });
                    else if (e.phase == Phase::Stay) w.SafeCall(*comp, "OnCollisionStay", [&] { comp->OnCollisionStay(info); });
                    else w.SafeCall(*comp, "OnCollisionExit", [&] { comp->OnCollisionExit(info); });
                }
            }
        }
    }

    void Deliver(std::vector<Event>& events) {
        for (auto& e : events) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (!a || !b) continue;
            // A collider that left the simulation during earlier callbacks already had its exits.
            if (e.phase != Phase::Exit && (!a->state_ || !b->state_)) continue;
            if (a->gameObject() && a->gameObject()->world()) DeliverSide(e, a, b, e.forA);
            a = e.a.Get();
            b = e.b.Get();
            if (!a || !b) continue;
            if (e.phase != Phase::Exit && (!a->state_ || !b->state_)) continue;
            if (b->gameObject() && b->gameObject()->world()) DeliverSide(e, b, a, e.forB);
        }
    }

    void UpdatePairsAndNotify() {
        std::map<PairKey, PairNow> now = GatherPairs();
        std::vector<Event> events;
        std::map<PairKey, PairRecord> next;
        auto it = pairs.begin();
        auto jt = now.begin();
        auto exitOf = [&](const PairRecord& r) {
            Collider* a = r.a.Get();
            Collider* b = r.b.Get();
            if (!a || !b) return;
            Event e{Phase::Exit, r.trigger, r.a, r.b, {}, {}};
            if (!r.trigger) {
                e.forA = MakeCollision(a, b, {}, false, glm::vec3(0));
                e.forB = MakeCollision(b, a, {}, true, glm::vec3(0));
            }
            events.push_back(std::move(e));
        };
        while (it != pairs.end() || jt != now.end()) {
            if (jt == now.end() || (it != pairs.end() && it->first < jt->first)) {
                exitOf(it->second);
                ++it;
                continue;
            }
            PairNow& p = jt->second;
            bool existed = it != pairs.end() && it->first == jt->first;
            if (existed && it->second.trigger != p.trigger) {
                exitOf(it->second); // trigger flag flipped: a new kind of pair
                existed = false;
            }
            Event e{existed ? Phase::Stay : Phase::Enter, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}};
            if (!p.trigger) {
                e.forA = MakeCollision(p.a, p.b, p.contactsForA, false, p.impulseOnA);
                e.forB = MakeCollision(p.b, p.a, p.contactsForA, true, p.impulseOnA);
            }
            events.push_back(std::move(e));
            next[jt->first] = PairRecord{Ref<Collider>(p.a), Ref<Collider>(p.b), p.trigger};
            if (existed || (it != pairs.end() && it->first == jt->first)) ++it;
            ++jt;
        }
        pairs = std::move(next);
        Deliver(events);
    }

    void EndPairsOf(Collider& c) {
        std::vector<Event> events;
        uint64_t id = c.InstanceId();
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->first.first != id && it->first.second != id) {
                ++it;
                continue;
            }
            PairRecord r = it->second;
            it = pairs.erase(it);
            Collider* a = r.a.Get();
            Collider* b = r.b.Get();
            if (!a || !b) continue;
            Collider* other = a == &c ? b : a;
            Event e{Phase::Exit, r.trigger, Ref<Collider>(other), Ref<Collider>(&c), {}, {}};
            if (!r.trigger) e.forA = MakeCollision(other, &c, {}, false, glm::vec3(0));
            events.push_back(std::move(e));
        }
        for (auto& e : events) {
            Collider* other = e.a.Get();
            Collider* leaving = e.b.Get();
            if (other && leaving && other->state_) DeliverSide(e, other, leaving, e.forA);
        }
    }

    // ---- step ----
    void Step(float dt) {
        Sync(true, dt);
        // Code-driven moves: sweep from where physics last left the body.
        for (auto& up : bodies) {
            BodyState& bs = *up;
            Transform* t = bs.rb->transform();
            glm::vec3 p = t->position();
            if (bs.codeMoved) SweepBody(bs, Pose(bs.lastPos, bs.lastRot), BodyPose(bs));
            // A code move counts as the body's speed for the contacts it raises.
            if (bs.codeMoved && dt > 0 && glm::length(p - bs.lastPos) > 1e-6f) bs.preVelocity = (p - bs.lastPos) / dt;
            else bs.preVelocity = ToGlm(bs.body->getLinearVelocity());
        }
        world.stepSimulation(dt, 0, dt);
        // Poses back to transforms; recorded so they do not count as code moves.
        for (auto& up : bodies) {
            BodyState& bs = *up;
            Transform* t = bs.rb->transform();
            btRigidBody* b = bs.body.get();
            if (!bs.builtKinematic && b->isActive() && bs.inWorld) {
                const btTransform& w = b->getWorldTransform();
                glm::vec3 p = ToGlm(w.getOrigin());
                glm::quat q = ToGlm(w.getRotation());
                if (Finite(p) && Finite(q)) {
                    t->SetPositionAndRotation(p, q);
                } else {
                    Log::Error(bs.rb->gameObject()->Path() + ": physics produced an invalid pose; body reset");
                    b->setLinearVelocity(btVector3(0, 0, 0));
                    b->setAngularVelocity(btVector3(0, 0, 0));
                    Teleport(bs, Pose(bs.lastPos, bs.lastRot));
                    t->SetPositionAndRotation(bs.lastPos, bs.lastRot);
                }
            }
            bs.poseKey = ChainKey(t);
            bs.lastPos = t->position();
            bs.lastRot = t->rotation();
            bs.codeMoved = false;
        }
        UpdatePairsAndNotify();
    }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        c->collider->state_ = nullptr;
    }
    for (auto& b : impl_->bodies) b->rb->state_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}

void PhysicsWorld::Sync() { impl_->Sync(false, impl_->lastDt); }

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c); col && col->state_) RemoveCollider(*col);
    if (auto* rb = dynamic_cast<Rigidbody*>(&c); rb && rb->state_) RemoveBody(*rb);
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) {
        Log::Error("Physics.gravity: not a number; unchanged");
        return;
    }
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        b->propsDirty = true;
        b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!impl_->matrixLoaded) impl_->LoadMatrix();
    impl_->SetIgnore(a, b, ignore, true);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) {
    if (!impl_->matrixLoaded) impl_->LoadMatrix();
    return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::ReloadLayerMatrix() {
    impl_->LoadMatrix();
    impl_->RefreshAllProxies();
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.state_) return;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = &c;
    cs->index = impl_->colliders.size();
    cs->layer = c.gameObject()->layer;
    cs->builtTrigger = c.isTrigger;
    c.state_ = cs.get();
    impl_->BuildShape(*cs);
    cs->poseKey = ChainKey(c.transform());
    impl_->colliders.push_back(std::move(cs));
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* cs = c.state_;
    if (!cs) return;
    impl_->EndPairsOf(c);
    cs = c.state_; // callbacks may have removed it already
    if (!cs) return;
    impl_->Detach(*cs);
    c.state_ = nullptr;
    auto& v = impl_->colliders;
    size_t i = cs->index;
    if (i < v.size() && v[i].get() == cs) {
        if (i + 1 != v.size()) {
            std::swap(v[i], v.back());
            v[i]->index = i;
        }
        v.pop_back();
    }
    impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto bs = std::make_unique<BodyState>();
    bs->rb = &rb;
    bs->index = impl_->bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &impl_->emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserPointer(bs.get());
    bs->body->setUserIndex(kBodyObject);
    bs->body->setWorldTransform(Impl::BodyPose(*bs));
    bs->body->setInterpolationWorldTransform(bs->body->getWorldTransform());
    bs->body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    bs->body->setAngularVelocity(ToBt(rb.pendingAngular_));
    bs->lastPos = rb.transform()->position();
    bs->lastRot = rb.transform()->rotation();
    bs->poseKey = ChainKey(rb.transform());
    bs->layer = rb.gameObject()->layer;
    rb.state_ = bs.get();
    impl_->bodies.push_back(std::move(bs));
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* bs = rb.state_;
    if (!bs) return;
    rb.pendingVelocity_ = ToGlm(bs->body->getLinearVelocity());
    rb.pendingAngular_ = ToGlm(bs->body->getAngularVelocity());
    if (bs->inWorld) impl_->world.removeRigidBody(bs->body.get());
    bs->inWorld = false;
    for (ColliderState* ch : bs->children) ch->owner = nullptr;
    for (auto& c : impl_->colliders)
        if (c->attached == &rb) c->attached = nullptr, c->replace = true;
    bs->children.clear();
    rb.state_ = nullptr;
    auto& v = impl_->bodies;
    size_t i = bs->index;
    if (i < v.size() && v[i].get() == bs) {
        if (i + 1 != v.size()) {
            std::swap(v[i], v.back());
            v[i]->index = i;
        }
        v.pop_back();
    }
    impl_->structureDirty = true;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
    ColliderState* cs = c.state_;
    glm::vec3 p = c.transform()->position();
    if (!cs || !cs->shape) return Bounds{p, p};
    btVector3 mn, mx;
    cs->shape->getAabb(Impl::ColliderPose(*cs), mn, mx);
    return Bounds{ToGlm(mn), ToGlm(mx)};
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return rb.state_ ? ToGlm(rb.state_->body->getLinearVelocity()) : rb.pendingVelocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& v) {
    if (!rb.state_) {
        rb.pendingVelocity_ = v;
        return;
    }
    impl_->FreshProps(*rb.state_);
    if (rb.state_->builtKinematic) return;
    rb.state_->body->setLinearVelocity(ToBt(v));
    rb.state_->body->activate(true);
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return rb.state_ ? ToGlm(rb.state_->body->getAngularVelocity()) : rb.pendingAngular_;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
    if (!rb.state_) {
        rb.pendingAngular_ = w;
        return;
    }
    impl_->FreshProps(*rb.state_);
    if (rb.state_->builtKinematic) return;
    rb.state_->body->setAngularVelocity(ToBt(w));
    rb.state_->body->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, const glm::vec3& f, ForceMode mode) {
    BodyState* bs = rb.state_;
    if (!bs || rb.isKinematic) return;
    impl_->FreshProps(*bs);
    btRigidBody* b = bs->body.get();
    float mass = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 1.0f;
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * mass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(f * mass)); break;
    }
    b->activate(true);
}

void PhysicsWorld::AddBodyTorque(Rigidbody& rb, const glm::vec3& t, ForceMode mode) {
    BodyState* bs = rb.state_;
    if (!bs || rb.isKinematic) return;
    impl_->FreshProps(*bs);
    btRigidBody* b = bs->body.get();
    btVector3 bt = ToBt(t);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(bt); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(bt); break;
    case ForceMode::Acceleration: b->setAngularVelocity(b->getAngularVelocity() + bt * impl_->lastDt * b->getAngularFactor()); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void PhysicsWorld::SetBodyTarget(Rigidbody& rb, const glm::vec3* p, const glm::quat* q) {
    BodyState* bs = rb.state_;
    if (!bs) {
        // Not simulated: behave like a transform write.
        if (p) rb.transform()->SetPosition(*p);
        if (q) rb.transform()->SetRotation(*q);
        return;
    }
    if (p) bs->targetPos = *p;
    if (q) bs->targetRot = *q;
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rb, bool sleep) {
    BodyState* bs = rb.state_;
    if (!bs || bs->builtKinematic) return;
    btRigidBody* b = bs->body.get();
    if (sleep) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    } else {
        b->activate(true);
    }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    return rb.state_ && !rb.state_->builtKinematic && rb.state_->body->getActivationState() == ISLAND_SLEEPING;
}


// ---------------------------------------------------------------- queries

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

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
        if (!filter.Accept(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back(Hit{c, float(r.m_hitFraction), n});
        m_collisionObject = r.m_collisionObject;
        if (!all) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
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
        if (cp.getDistance() > 1e-4f) return 0;
        bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::Impl::Resolve(other, selfIs0 ? i1 : i0);
        if (filter.Accept(c) && seen.insert(c).second) found.push_back(c);
        return 0;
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

RaycastHit MakeHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
    return h;
}

constexpr float kFarthest = 1e5f; // rays and sweeps longer than this are cut here

} // namespace

std::vector<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                                              QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> out;
    if (!Finite(origin) || !Finite(dir) || std::isnan(maxDistance) || maxDistance <= 0) return out;
    float len = glm::length(dir);
    if (len < 1e-8f) return out;
    glm::vec3 d = dir / len;
    float dist = std::min(maxDistance, kFarthest);
    Sync();
    btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
    RayCollector cb;
    cb.filter = QueryFilter{uint32_t(mask), HitsTriggers(q)};
    cb.all = all;
    impl_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::set<Collider*> seen;
    for (auto& h : cb.hits) {
        if (!seen.insert(h.collider).second) continue;
        glm::vec3 n = ToGlm(h.normal);
        if (glm::length(n) > 0) n = glm::normalize(n);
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
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepClosest cb;
    cb.filter = QueryFilter{uint32_t(mask), HitsTriggers(q)};
    cb.impl = impl_.get();
    btTransform from = Pose(origin, glm::quat(1, 0, 0, 0)), to = Pose(origin + d * dist, glm::quat(1, 0, 0, 0));
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.collider) return std::nullopt;
    return MakeHit(cb.collider, ToGlm(cb.point), ToGlm(cb.normal), float(cb.m_closestHitFraction) * dist);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, int mask,
                                                   QueryTriggerInteraction q) {
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0) return {};
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(centre, glm::quat(1, 0, 0, 0)));
    OverlapCollector cb;
    cb.filter = QueryFilter{uint32_t(mask), HitsTriggers(q)};
    cb.self = &probe;
    impl_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    return cb.found;
}

// ---------------------------------------------------------------- character controller

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const glm::vec3& displacement) {
    const std::string where = cc.gameObject() ? cc.gameObject()->Path() : std::string("?");
    if (!Finite(displacement)) {
        Log::Error(where + ": CharacterController.Move: displacement is not a number; not moved");
        return CollisionFlags::None;
    }
    ColliderState* cs = cc.state_;
    if (!cs) {
        Log::Warning(where + ": CharacterController.Move called while the controller is not active");
        return CollisionFlags::None;
    }
    Sync();
    cs = cc.state_;
    if (!cs || !cs->object || !cs->shape) return CollisionFlags::None;
    if (glm::length(displacement) < std::max(0.0f, cc.minMoveDistance)) {
        cc.velocity_ = glm::vec3(0);
        return cc.flags_;
    }

    Impl& im = *impl_;
    btCollisionObject* self = cs->object.get();
    auto* shape = static_cast<btConvexShape*>(cs->shape.get());
    const float gap = std::clamp(cc.skinWidth * 0.125f, 0.002f, 0.01f); // distance kept from surfaces
    const float cosLimit = std::cos(glm::radians(std::clamp(std::isfinite(cc.slopeLimit) ? cc.slopeLimit : 45.0f, 0.0f, 90.0f)));
    const float stepOffset = std::isfinite(cc.stepOffset) ? std::max(0.0f, cc.stepOffset) : 0.0f;
    auto* capsule = static_cast<btCapsuleShape*>(cs->shape.get());
    const float halfCylinder = float(capsule->getHalfHeight());
    const int layer = cc.gameObject()->layer;
    const glm::quat upright(1, 0, 0, 0);

    Transform* t = cc.transform();
    const glm::vec3 startCentre = t->position() + cs->offset;
    glm::vec3 p = startCentre;

    // Out of anything we were left overlapping (moved platforms, teleports).
    for (int i = 0; i < 4; ++i) {
        self->setWorldTransform(Pose(p, upright));
        PenetrationProbe probe;
        probe.self = self;
        probe.impl = &im;
        probe.layer = layer;
        im.world.contactTest(self, probe);
        if (probe.deepest > -1e-4f) break;
        glm::vec3 push = ToGlm(probe.push) * 1.01f;
        // Swept: getting out of one thing (an item dropped on it) must not carry the
        // controller through another (a thin wall behind it).
        float len = glm::length(push);
        if (!(len > 1e-6f)) break;
        SweepClosest cb;
        cb.self = self;
        cb.impl = &im;
        cb.selfLayer = layer;
        cb.dir = ToBt(push / len);
        cb.skipAway = true;
        im.world.convexSweepTest(shape, Pose(p, upright), Pose(p + push, upright), cb, 0);
        if (cb.collider) push *= std::max(0.0f, float(cb.m_closestHitFraction) - gap / len);
        p += push;
    }

    struct Hit {
        Collider* collider;
        glm::vec3 point, normal, dir;
        float length;
    };
    struct Result {
        glm::vec3 pos;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<Hit> hits;
        bool steepSideHit = false;
        bool landedWalkable = false;
        float landedAt = 0; // height of the contact that ended the fall
    };
    enum class Phase { Up, Side, Down };

    // A capsule resting on an edge gets the rounded corner's normal; what counts for
    // walking is the surface just past the contact, seen from above.
    auto surfaceBelow = [&](const glm::vec3& point, const glm::vec3& centre, const glm::vec3& n) {
        glm::vec3 out(point.x - centre.x, 0, point.z - centre.z);
        float l = glm::length(out);
        glm::vec3 probe = point + (l > 1e-5f ? out / l * 0.02f : glm::vec3(0)) + glm::vec3(0, 0.05f, 0);
        struct Down : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            const Impl* impl = nullptr;
            int layer = 0;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (!o || o == self) return false;
                auto i = Impl::Classify(o);
                return !i.trigger && !i.empty && impl->LayersCollide(layer, i.layer);
            }
        } ray(ToBt(probe), ToBt(probe - glm::vec3(0, 0.1f, 0)));
        ray.self = self;
        ray.impl = &im;
        ray.layer = layer;
        im.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        if (!ray.hasHit()) return n;
        glm::vec3 below = glm::normalize(ToGlm(ray.m_hitNormalWorld));
        return below.y > n.y ? below : n;
    };

    auto slide = [&](Result& r, glm::vec3 motion, Phase phase, bool record) {
        for (int iter = 0; iter < 5; ++iter) {
            float len = glm::length(motion);
            if (len < 1e-6f) return;
            glm::vec3 dir = motion / len;
            SweepClosest cb;
            cb.self = self;
            cb.impl = &im;
            cb.selfLayer = layer;
            cb.dir = ToBt(dir);
            cb.skipAway = true;
            im.world.convexSweepTest(shape, Pose(r.pos, upright), Pose(r.pos + motion, upright), cb, 0);
            if (!cb.collider) {
                r.pos += motion;
                return;
            }
            float moved = std::max(0.0f, float(cb.m_closestHitFraction) * len - gap);
            r.pos += dir * moved;
            glm::vec3 n = ToGlm(cb.normal), point = ToGlm(cb.point);
            if (record) {
                r.hits.push_back(Hit{cb.collider, point, n, dir, moved});
                if (point.y < r.pos.y - halfCylinder) r.flags |= CollisionFlags::Below;
                else if (point.y > r.pos.y + halfCylinder) r.flags |= CollisionFlags::Above;
                else r.flags |= CollisionFlags::Sides;
            }
            glm::vec3 rest = motion - dir * moved;
            bool walkable = n.y >= cosLimit - 1e-4f;
            if (phase == Phase::Down && !walkable) {
                n = surfaceBelow(point, r.pos, n);
                walkable = n.y >= cosLimit - 1e-4f;
            }
            if (phase == Phase::Down) {
                if (walkable) {
                    r.landedWalkable = true;
                    r.landedAt = point.y;
                    return;
                }
                rest -= n * glm::dot(rest, n); // steep: slide down along it
            } else if (phase == Phase::Side) {
                glm::vec3 plane = n;
                if (!walkable) {
                    r.steepSideHit = true;
                    // Walls and steep slopes only deflect sideways: never climbed.
                    glm::vec3 flat(n.x, 0, n.z);
                    if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
                }
                rest -= plane * glm::dot(rest, plane);
            } else {
                rest -= n * glm::dot(rest, n);
                rest.y = std::max(rest.y, 0.0f);
            }
            motion = rest;
        }
    };

    const glm::vec3 horizontal(displacement.x, 0, displacement.z);
    const float vertical = displacement.y;
    auto attempt = [&](bool withStep) {
        Result r;
        r.pos = p;
        float raised = 0;
        if (withStep) {
            float before = r.pos.y;
            slide(r, glm::vec3(0, stepOffset + gap, 0), Phase::Up, false);
            raised = r.pos.y - before;
        }
        if (vertical > 0) slide(r, glm::vec3(0, vertical, 0), Phase::Up, true);
        if (glm::length(horizontal) > 0) slide(r, horizontal, Phase::Side, true);
        float down = raised + std::max(0.0f, -vertical);
        if (down > 0) slide(r, glm::vec3(0, -down, 0), Phase::Down, true);
        return r;
    };

    Result result = attempt(false);
    if (stepOffset > 0 && result.steepSideHit && glm::length(horizontal) > 1e-5f) {
        Result stepped = attempt(true);
        auto progress = [&](const Result& r) { return glm::length(glm::vec2(r.pos.x - p.x, r.pos.z - p.z)); };
        // Measured from the feet, so resting on an edge cannot ratchet the controller up a tall one.
        float feet = p.y - halfCylinder - float(capsule->getRadius());
        float rise = stepped.landedAt - feet;
        if (stepped.landedWalkable && rise <= stepOffset + 2 * gap && progress(stepped) > progress(result) + 1e-4f)
            result = std::move(stepped);
    }

    t->SetPosition(result.pos - cs->offset);
    cs->poseKey = ChainKey(t);
    self->setWorldTransform(Pose(result.pos, upright));
    if (cs->inWorld) im.world.updateSingleAabb(self);

    float dt = Time::deltaTime();
    cc.velocity_ = dt > 0 ? (result.pos - startCentre) / dt : glm::vec3(0);
    cc.flags_ = result.flags;
    cc.grounded_ = HasFlag(result.flags, CollisionFlags::Below);

    // Told after the move so a callback sees where the controller ended.
    if (!result.hits.empty() && cc.gameObject()) {
        Ref<CharacterController> keep(&cc);
        for (auto& h : result.hits) {
            ControllerColliderHit hit;
            hit.controller = &cc;
            hit.collider = h.collider;
            hit.rigidbody = h.collider->attachedRigidbody();
            hit.gameObject = h.collider->gameObject();
            hit.transform = h.collider->transform();
            hit.point = h.point;
            hit.normal = h.normal;
            hit.moveDirection = h.dir;
            hit.moveLength = h.length;
            std::vector<Ref<Component>> targets;
            for (auto& comp : cc.gameObject()->Components())
                if (comp->isActiveAndEnabled() && !comp->IsPassive()) targets.emplace_back(comp.get());
            for (auto& ref : targets) {
                Component* comp = ref.Get();
                if (!keep || !comp || !comp->isActiveAndEnabled() || !h.collider->IsAlive()) continue;
                cc.gameObject()->world()->SafeCall(*comp, "OnControllerColliderHit",
                                                   [&] { comp->OnControllerColliderHit(hit); });
            }
            if (!keep) break;
        }
    }
    return result.flags;
}

} // namespace engine
