// The layer collision matrix and which pairs of objects may touch at all.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

namespace {

// Decides which collision objects may interact, using a symmetric 32 by 32 layer matrix stored as
// one bit mask per layer, together with what kind of object each one is. LoadMatrix resets the
// matrix and applies the ignore list from the project settings, and SetIgnore edits single pairs.
// When Bullet considers a new overlap it calls needBroadphaseCollision, which reduces both objects
// to an Info through Classify and hands them to PairAllowed. The Resolve functions turn a
// collision object and child index back into the collider that was touched.
std::string ProjectFile() {
    const std::string& root = Project::ContentRoot();
    return (root.empty() ? std::string("project.yaml") : root + "/project.yaml");
}

} // namespace

void PhysicsWorld::Impl::LoadMatrix() {
    // Set before anything can fail, so a missing or malformed section still counts as loaded and
    // leaves all layers colliding.
    matrixLoaded = true;
    std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
    const YAML::Node& settings = Project::Settings();
    if (!settings || !settings.IsMap()) return;
    YAML::Node phys = settings["physics"];
    if (!phys) return;
    // YAML marks count lines from zero, hence the + 1.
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
            // Digits are tried only when the word is not a known layer name. "31" gives layer 31,
            // "32" becomes -1 and is reported below.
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

void PhysicsWorld::Impl::SetIgnore(int a, int b, bool ignore, bool refresh) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    if (ignore) {
        // Both rows change, so the answer does not depend on argument order. Ignoring 3 and 5
        // clears bit 5 of row 3 and bit 3 of row 5.
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    } else {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    }
    if (refresh) RefreshAllProxies();
}

bool PhysicsWorld::Impl::LayersCollide(int a, int b) const {
    // An out-of-range layer collides with everything, and the shift below stays within 0 to 31.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collides[a] >> b) & 1u;
}

void PhysicsWorld::Impl::RefreshAllProxies() {
    auto& objs = world.getCollisionObjectArray();
    // Bullet consults the filter when a pair is added, so pairs that already exist need new
    // proxies before a changed matrix affects them.
    for (int i = 0; i < objs.size(); ++i) world.refreshBroadphaseProxy(objs[i]);
}

auto PhysicsWorld::Impl::Classify(const btCollisionObject* o) -> Info {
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
        // Without a state the defaults stand: layer 0, static, not a trigger.
        if (!i.col) return i;
        i.layer = i.col->layer;
        i.trigger = i.kind == kTriggerObject;
        i.rb = i.col->attached;
        if (i.kind == kControllerObject) i.mobility = Mobility::Kinematic;
        else if (i.rb && i.rb->state_) i.mobility = i.rb->state_->builtKinematic ? Mobility::Kinematic : Mobility::Dynamic;
    }
    return i;
}

bool PhysicsWorld::Impl::PairAllowed(const Info& a, const Info& b) const {
    if (a.empty || b.empty) return false;
    // The null test matters: two objects without a body both have a null rb and must not count as
    // parts of the same body.
    if (a.rb && a.rb == b.rb) return false;
    if (a.col && a.col == b.col) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    // A trigger pair needs just one side that can move, so a kinematic trigger meets static
    // geometry, while the last line refuses a solid kinematic object against a static one.
    if (a.trigger || b.trigger) return a.mobility != Mobility::Static || b.mobility != Mobility::Static;
    if (a.kind == kControllerObject && b.kind == kControllerObject) return false;
    return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
}

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return false;
    return PairAllowed(Classify(o0), Classify(o1));
}

ColliderState* PhysicsWorld::Impl::ResolveState(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kBodyObject) {
        auto* bs = static_cast<BodyState*>(o->getUserPointer());
        if (bs->children.empty()) return nullptr;
        // A missing or out-of-range child index falls back to the first child.
        if (child < 0 || size_t(child) >= bs->children.size()) child = 0;
        return bs->children[size_t(child)];
    }
    return static_cast<ColliderState*>(o->getUserPointer());
}

Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int child) {
    ColliderState* cs = ResolveState(o, child);
    return cs ? cs->collider : nullptr;
}

ColliderState* PhysicsWorld::Impl::SingleState(const btCollisionObject* o) {
    // With several children the owner depends on the child index, so the caller gets null and has
    // to resolve contacts one by one.
    if (o->getUserIndex() == kBodyObject && static_cast<BodyState*>(o->getUserPointer())->children.size() != 1) return nullptr;
    return ResolveState(o, 0);
}

} // namespace engine
