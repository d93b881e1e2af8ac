// Contact pairs each step, compared with the last one: enter, stay and exit, in a fixed order; and the sweeps
// that make code-driven moves raise contacts.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

namespace engine {

using namespace physics_detail;

namespace {

// Contact points farther apart than this are not a touch yet.
constexpr float kTouchDistance = 0.01f;

} // namespace

bool PhysicsWorld::Impl::PairAllowedForSweep(const Info& self, const Info& other) const {
    if (other.empty) return false;
    if (self.rb && self.rb == other.rb) return false;
    if (!LayersCollide(self.layer, other.layer)) return false;
    return true;
}

void PhysicsWorld::Impl::SweepBody(BodyState& bs, const btTransform& from, const btTransform& to) {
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

glm::vec3 PhysicsWorld::Impl::VelocityOf(const Collider* c) const {
    if (!c) return glm::vec3(0);
    if (c->ShapeKind() == Collider::Kind::Controller) return static_cast<const CharacterController*>(c)->velocity();
    Rigidbody* rb = c->state_ ? c->state_->attached : nullptr;
    if (rb && rb->state_) return rb->state_->preVelocity;
    return glm::vec3(0);
}

auto PhysicsWorld::Impl::KeyOf(const Collider* a, const Collider* b) -> PairKey {
    uint64_t ia = a->InstanceId(), ib = b->InstanceId();
    return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

void PhysicsWorld::Impl::AddContact(Collider* c0, Collider* c1, const glm::vec3& point, const glm::vec3& normalTo0, float separation, float impulse) {
    if (!c0 || !c1 || c0 == c1) return;
    if (!c0->state_ || !c1->state_) return;
    Rigidbody* r0 = c0->state_->attached;
    if (r0 && r0 == c1->state_->attached) return;
    bool swap = c0->InstanceId() > c1->InstanceId();
    Collider* a = swap ? c1 : c0;
    Collider* b = swap ? c0 : c1;
    glm::vec3 n = swap ? -normalTo0 : normalTo0;
    Touch& t = touches.emplace_back();
    t.key = KeyOf(a, b);
    t.order = uint32_t(touches.size());
    t.a = a;
    t.b = b;
    t.point = ContactPoint{point, n, separation, a, b};
    t.impulse = impulse;
}

void PhysicsWorld::Impl::GatherPairs() {
    touches.clear();
    now.clear();
    touchPoints.clear();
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
            AddContact(c0, c1, point, ToGlm(pt.m_normalWorldOnB), pt.getDistance(), pt.getAppliedImpulse());
        }
    }
    for (auto& h : sweepHits) AddContact(h.mine.Get(), h.other.Get(), h.point, h.normal, 0, 0);
    sweepHits.clear();
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    for (const Touch& t : touches) {
        if (now.empty() || now.back().key != t.key) {
            PairNow& p = now.emplace_back();
            p.key = t.key;
            p.a = t.a;
            p.b = t.b;
            p.trigger = t.a->isTrigger || t.b->isTrigger;
            p.first = touchPoints.size();
        }
        PairNow& p = now.back();
        if (p.trigger) continue;
        touchPoints.push_back(t.point);
        p.impulseOnA += t.point.normal * t.impulse;
        p.count = touchPoints.size() - p.first;
    }
}

void PhysicsWorld::Impl::FillContacts(Collision& c, Collider* self, const ContactPoint* contacts, size_t count, bool mirrored) {
    c.contacts.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        ContactPoint q = contacts[i];
        if (mirrored) q.normal = -q.normal;
        q.thisCollider = self;
        q.otherCollider = c.collider;
        c.contacts.push_back(q);
    }
}

Collision PhysicsWorld::Impl::MakeCollision(Collider* self, Collider* other, const std::vector<ContactPoint>& contacts, bool mirrored, const glm::vec3& impulse) const {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
    c.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    c.impulse = mirrored ? -impulse : impulse;
    FillContacts(c, self, contacts.data(), contacts.size(), mirrored);
    return c;
}

void PhysicsWorld::Impl::DeliverSide(const Event& e, Collider* self, Collider* other, Collision& info, bool mirrored) {
    GameObject* first = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    GameObject* second = rb && rb->gameObject() != first ? rb->gameObject() : nullptr;
    for (GameObject* go : {first, second}) {
        if (!go) continue;
        // Most objects that touch have no one to tell: find that out without allocating.
        const auto& comps = go->Components();
        if (std::none_of(comps.begin(), comps.end(), [](const auto& comp) { return comp->isActiveAndEnabled() && !comp->IsPassive(); }))
            continue;
        std::vector<Ref<Component>> targets;
        targets.reserve(go->Components().size());
        for (auto& comp : go->Components())
            if (comp->isActiveAndEnabled() && !comp->IsPassive()) targets.emplace_back(comp.get());
        // The points are copied only for a side that has someone to tell.
        // (A step run from inside a callback refills touchPoints: never read past them.)
        if (!e.trigger && e.contactsCount && info.contacts.empty() && !targets.empty() &&
            e.contactsFirst + e.contactsCount <= touchPoints.size())
            FillContacts(info, self, touchPoints.data() + e.contactsFirst, e.contactsCount, mirrored);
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

void PhysicsWorld::Impl::Deliver(std::vector<Event>& events) {
    for (auto& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        // A collider that left the simulation during earlier callbacks already had its exits.
        if (e.phase != Phase::Exit && (!a->state_ || !b->state_)) continue;
        if (a->gameObject() && a->gameObject()->world()) DeliverSide(e, a, b, e.forA, false);
        a = e.a.Get();
        b = e.b.Get();
        if (!a || !b) continue;
        if (e.phase != Phase::Exit && (!a->state_ || !b->state_)) continue;
        if (b->gameObject() && b->gameObject()->world()) DeliverSide(e, b, a, e.forB, true);
    }
}

void PhysicsWorld::Impl::UpdatePairsAndNotify() {
    GatherPairs();
    std::vector<Event> events;
    nextPairs.clear();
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
        if (jt == now.end() || (it != pairs.end() && it->first < jt->key)) {
            exitOf(it->second);
            ++it;
            continue;
        }
        PairNow& p = *jt;
        bool existed = it != pairs.end() && it->first == p.key;
        if (existed && it->second.trigger != p.trigger) {
            exitOf(it->second); // trigger flag flipped: a new kind of pair
            existed = false;
        }
        Event e{existed ? Phase::Stay : Phase::Enter, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}};
        if (!p.trigger) {
            e.forA = MakeCollision(p.a, p.b, {}, false, p.impulseOnA);
            e.forB = MakeCollision(p.b, p.a, {}, true, p.impulseOnA);
            e.contactsFirst = p.first;
            e.contactsCount = p.count;
        }
        events.push_back(std::move(e));
        nextPairs.emplace_back(p.key, PairRecord{Ref<Collider>(p.a), Ref<Collider>(p.b), p.trigger});
        if (existed || (it != pairs.end() && it->first == p.key)) ++it;
        ++jt;
    }
    std::swap(pairs, nextPairs);
    Deliver(events);
}

void PhysicsWorld::Impl::EndPairsOf(Collider& c) {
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
        if (other && leaving && other->state_) DeliverSide(e, other, leaving, e.forA, false);
    }
}

} // namespace engine
