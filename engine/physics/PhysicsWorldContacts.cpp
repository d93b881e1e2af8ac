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

// Filters what a sweep may hit. The null test on self.rb matters: without it, two objects that
// have no rigidbody would compare equal and be taken for parts of one body.
bool PhysicsWorld::Impl::PairAllowedForSweep(const Info& self, const Info& other) const {
    if (other.empty) return false;
    if (self.rb && self.rb == other.rb) return false;
    if (!LayersCollide(self.layer, other.layer)) return false;
    return true;
}

// Records what a code-driven move passed through. It changes no pose; hits wait in sweepHits until
// GatherPairs turns them into contact pairs.
void PhysicsWorld::Impl::SweepBody(BodyState& bs, const btTransform& from, const btTransform& to) {
    if (bs.children.empty() || !bs.compound) return;
    // Both tests must hold to skip: length2 is squared, so 1e-12 means a distance of 1e-6. A body
    // that turns in place still gets swept.
    if ((from.getOrigin() - to.getOrigin()).length2() < 1e-12f && from.getRotation().angle(to.getRotation()) < 1e-6f)
        return;
    // Child shape i of the compound is taken to belong to children[i], so the two lists must keep
    // the same order.
    for (int i = 0; i < bs.compound->getNumChildShapes() && size_t(i) < bs.children.size(); ++i) {
        btCollisionShape* s = bs.compound->getChildShape(i);
        // Bullet's convexSweepTest takes convex shapes only, and the static_cast below relies on
        // this check. A concave child adds no sweep hits.
        if (!s->isConvex()) continue;
        btTransform local = bs.compound->getChildTransform(i);
        SweepAll cb;
        cb.impl = this;
        cb.self = Classify(bs.body.get());
        cb.selfObject = bs.body.get();
        // Body pose times local pose gives the child's own start and end, so an off-centre child
        // of a turning body is swept along its own displacement.
        world.convexSweepTest(static_cast<btConvexShape*>(s), from * local, to * local, cb, 0);
        Collider* mine = bs.children[size_t(i)]->collider;
        // hits, childIndex, points and normals are parallel arrays read with the same h. The tiny
        // upward offset on the normal below keeps a zero normal from dividing by zero when
        // normalised; it becomes (0, 1, 0).
        for (size_t h = 0; h < cb.hits.size(); ++h) {
            Collider* other = Resolve(cb.hits[h].first, cb.childIndex[h]);
            if (!other || other == mine) continue;
            // The reported normal points from the obstacle towards the moving shape.
            sweepHits.push_back(SweepHit{Ref<Collider>(mine), Ref<Collider>(other), ToGlm(cb.points[h]),
                                         glm::normalize(ToGlm(cb.normals[h]) + glm::vec3(0, 1e-9f, 0))});
        }
    }
}

// Collider::attachedRigidbody() and the transforms, read from what the simulation keeps (no virtual call).
Collider::Kind PhysicsWorld::Impl::KindOf(const Collider* c) { return c->state_ ? c->state_->kind : c->ShapeKind(); }

// A collider with no simulation state falls back to the component's own lookup; a controller with
// state reports no rigidbody.
Rigidbody* PhysicsWorld::Impl::AttachedOf(const Collider* c) {
    if (!c->state_) return c->attachedRigidbody();
    return c->state_->kind == Collider::Kind::Controller ? nullptr : c->state_->attached;
}

Transform* PhysicsWorld::Impl::TransformOf(const Rigidbody* rb, const Collider* c) {
    if (rb) return rb->state_ ? rb->state_->transform : rb->transform();
    return c->state_ ? c->state_->transform : c->transform();
}

// Moving bodies report the preVelocity kept in their state, not a value read from Bullet here. A
// collider without state, or without a body that has state, counts as still.
glm::vec3 PhysicsWorld::Impl::VelocityOf(const Collider* c) const {
    if (!c) return glm::vec3(0);
    if (KindOf(c) == Collider::Kind::Controller) return static_cast<const CharacterController*>(c)->velocity();
    Rigidbody* rb = c->state_ ? c->state_->attached : nullptr;
    if (rb && rb->state_) return rb->state_->preVelocity;
    return glm::vec3(0);
}

// The lower id goes first, so ids (9, 4) and (4, 9) both give {4, 9} and the argument order does
// not matter.
auto PhysicsWorld::Impl::KeyOf(const Collider* a, const Collider* b) -> PairKey {
    uint64_t ia = a->InstanceId(), ib = b->InstanceId();
    return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

// Appends a point to the open run, or starts a new one when the pair changes. normalTo0 must point
// towards c0; the stored normal points towards the run's a, the collider with the lower id.
void PhysicsWorld::Impl::AddContact(ColliderState* c0, ColliderState* c1, const glm::vec3& point, const glm::vec3& normalTo0, float separation, float impulse) {
    // A manifold's points mostly share their colliders: check and order the pair once per run.
    if (runs.empty() || c0 != runIn0 || c1 != runIn1) {
        runIn0 = c0;
        runIn1 = c1;
        // A missing state, a collider paired with itself, or two colliders of one body close the
        // run. Further points of the same pair then stop at the runOpen test below.
        runOpen = c0 && c1 && c0 != c1 && !(c0->attached && c0->attached == c1->attached);
        if (!runOpen) return;
        // With c0 id 9 and c1 id 4 the pair is swapped: a is collider 4, and the normal is negated
        // so that it points towards 4.
        runSwapped = c0->id > c1->id;
        ColliderState* a = runSwapped ? c1 : c0;
        ColliderState* b = runSwapped ? c0 : c1;
        runs.push_back(Run{PairKey{a->id, b->id}, a->collider, b->collider, uint32_t(runPoints.size()), 0});
    }
    if (!runOpen) return;
    Run& r = runs.back();
    r.count++;
    ContactPoint& q = runPoints.emplace_back();
    q.point = point;
    q.normal = runSwapped ? -normalTo0 : normalTo0;
    q.separation = separation;
    q.thisCollider = r.a;
    q.otherCollider = r.b;
    // Kept index for index with runPoints; GatherPairs reads both with the same i.
    runImpulses.push_back(impulse);
}

// Rebuilds now, sorted by pair key with one entry per pair, from Bullet's manifolds and the queued
// sweep hits. UpdatePairsAndNotify relies on that order for its merge.
void PhysicsWorld::Impl::GatherPairs() {
    runs.clear();
    runOpen = false;
    runPoints.clear();
    runImpulses.clear();
    now.clear();
    touchPoints.clear();
    int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        // A side with one collider resolves the same for every point.
        ColliderState* one0 = SingleState(o0);
        ColliderState* one1 = SingleState(o1);
        for (int j = 0; j < man->getNumContacts(); ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            // Bullet also keeps points that are close but apart, with a positive distance. At 0.02
            // a point is skipped; at 0.005, or at -0.03 when overlapping, it counts.
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderState* c0 = one0 ? one0 : ResolveState(o0, pt.m_index0);
            ColliderState* c1 = one1 ? one1 : ResolveState(o1, pt.m_index1);
            // The reported point is midway between the two surfaces. Bullet's normal on B points
            // towards body 0, which is the direction AddContact expects.
            glm::vec3 point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            AddContact(c0, c1, point, ToGlm(pt.m_normalWorldOnB), pt.getDistance(), pt.getAppliedImpulse());
        }
    }
    // A collider may have gone since the sweep. A null state makes AddContact reject the pair.
    auto stateOf = [](const Ref<Collider>& c) { return c ? c->state_ : nullptr; };
    // The moving collider goes in as c0 because the sweep normal points towards it. Sweep contacts
    // carry no separation or impulse.
    for (auto& h : sweepHits) AddContact(stateOf(h.mine), stateOf(h.other), h.point, h.normal, 0, 0);
    sweepHits.clear();
    // By pair, and within a pair in the order found: runs do not overlap, so their starts order them.
    std::sort(runs.begin(), runs.end(),
              [](const Run& x, const Run& y) { return x.key != y.key ? x.key < y.key : x.first < y.first; });
    // Usually each pair is one run: its points already lie together and need no copy.
    bool oneRunEach = std::adjacent_find(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.key == y.key; }) == runs.end();
    // Merges runs that share a key. Runs {first 0, count 2} and {first 5, count 1} of one pair
    // become three adjacent entries in touchPoints, with count 3.
    for (const Run& r : runs) {
        if (now.empty() || now.back().key != r.key) {
            PairNow& p = now.emplace_back();
            p.key = r.key;
            p.a = r.a;
            p.b = r.b;
            p.trigger = r.a->isTrigger || r.b->isTrigger;
            p.first = oneRunEach ? r.first : touchPoints.size();
        }
        PairNow& p = now.back();
        // One trigger collider makes the whole pair a trigger; such a pair gets no points and no
        // impulse.
        if (p.trigger) continue;
        for (uint32_t i = r.first; i < r.first + r.count; ++i) {
            if (!oneRunEach) touchPoints.push_back(runPoints[i]);
            // Normals point towards a, so the sum is the push on a: impulses 2 and 3 along (0, 1,
            // 0) add up to (0, 5, 0).
            p.impulseOnA += runPoints[i].normal * runImpulses[i];
        }
        p.count = oneRunEach ? r.count : touchPoints.size() - p.first;
    }
    // In this case each p.first already indexes runPoints, so swapping the buffers makes it valid
    // for touchPoints. It must come after the loop, which still reads runPoints.
    if (oneRunEach) std::swap(touchPoints, runPoints);
}

// Stored points are seen from a; mirrored flips the normals for b. c.collider must be set
// beforehand, as it becomes otherCollider.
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

// Captures bodies, transforms and velocities before callbacks run, so one callback changing a
// velocity does not alter what later events report. Trigger callbacks receive just the other
// collider, so the rest is skipped.
auto PhysicsWorld::Impl::MakeEvent(Phase phase, bool trigger, Collider* a, Collider* b) const -> Event {
    Event e;
    e.phase = phase;
    e.trigger = trigger;
    e.key = KeyOf(a, b);
    if (trigger) return e;
    e.rbA = AttachedOf(a);
    e.rbB = AttachedOf(b);
    e.tA = TransformOf(e.rbA, a);
    e.tB = TransformOf(e.rbB, b);
    e.velA = VelocityOf(a);
    e.velB = VelocityOf(b);
    return e;
}

// relativeVelocity is the receiver's velocity minus the other's: if A moves at (3, 0, 0) and B is
// still, A sees (3, 0, 0) and B sees (-3, 0, 0).
Collision PhysicsWorld::Impl::MakeCollision(const Event& e, Collider* other, bool forB) {
    Collision c;
    c.collider = other;
    c.rigidbody = forB ? e.rbA : e.rbB;
    c.gameObject = other->gameObject();
    c.transform = forB ? e.tA : e.tB;
    c.relativeVelocity = forB ? e.velB - e.velA : e.velA - e.velB;
    c.impulse = forB ? -e.impulseOnA : e.impulseOnA;
    return c;
}

void PhysicsWorld::Impl::DeliverSide(const Event& e, Collider* self, Collider* other, bool forB) {
    GameObject* first = self->gameObject();
    Rigidbody* rb = AttachedOf(self);
    // Null when the rigidbody sits on the collider's own object; otherwise its components would be
    // told twice.
    GameObject* second = rb && rb->gameObject() != first ? rb->gameObject() : nullptr;
    // Most objects that touch have no one to tell, step after step: remember that until a
    // component is switched on or off somewhere, or the collider changes body.
    ColliderState* cs = self->state_;
    // The all-ones value stands for having no world, and is not stored as a quiet mark below.
    uint64_t epoch = first->world() ? first->world()->EnabledChanges() : ~0ull;
    if (cs && cs->quietAt == epoch && cs->quietBody == rb) return;
    bool quiet = true;
    std::optional<Collision> info; // made for the first side that has someone to tell
    for (GameObject* go : {first, second}) {
        if (!go) continue;
        // Targets are collected before any is called, since a callback may add or destroy
        // components while the list is being walked.
        std::vector<Ref<Component>> targets; // allocates only for an object with someone to tell
        for (auto& comp : go->Components())
            if (comp->isActiveAndEnabled() && !comp->IsPassive()) targets.emplace_back(comp.get());
        if (targets.empty()) continue;
        quiet = false;
        if (!e.trigger && !info) {
            info = MakeCollision(e, other, forB);
            // (A step run from inside a callback refills touchPoints: never read past them.)
            if (e.contactsCount && e.contactsFirst + e.contactsCount <= touchPoints.size())
                FillContacts(*info, self, touchPoints.data() + e.contactsFirst, e.contactsCount, forB);
        }
        for (auto& ref : targets) {
            Component* comp = ref.Get();
            // Checked again before each call, because an earlier callback may have destroyed or
            // disabled this component, or destroyed the other collider.
            if (!comp || !comp->isActiveAndEnabled() || !other->IsAlive()) continue;
            World& w = *go->world();
            if (e.trigger) {
                if (e.phase == Phase::Enter) w.SafeCall(*comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(*other); });
                else if (e.phase == Phase::Stay) w.SafeCall(*comp, "OnTriggerStay", [&] { comp->OnTriggerStay(*other); });
                else w.SafeCall(*comp, "OnTriggerExit", [&] { comp->OnTriggerExit(*other); });
            } else {
                if (e.phase == Phase::Enter) w.SafeCall(*comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(*info); });
                else if (e.phase == Phase::Stay) w.SafeCall(*comp, "OnCollisionStay", [&] { comp->OnCollisionStay(*info); });
                else w.SafeCall(*comp, "OnCollisionExit", [&] { comp->OnCollisionExit(*info); });
            }
        }
    }
    // quiet is still true only if no callback ran here, so cs cannot have been released by one
    // since it was read.
    if (quiet && cs && epoch != ~0ull) {
        cs->quietAt = epoch;
        cs->quietBody = rb;
    }
}

// Tries the event's remembered index first, then a binary search, which needs pairs sorted by key.
// Null means the pair has ended, and Deliver drops the event.
auto PhysicsWorld::Impl::RecordOf(const Event& e) const -> const PairRecord* {
    if (e.hint < pairs.size() && pairs[e.hint].first == e.key) return &pairs[e.hint].second;
    // Callbacks ended pairs since (a collider left): look it up again.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), e.key, [](const auto& p, const PairKey& k) { return p.first < k; });
    return it != pairs.end() && it->first == e.key ? &it->second : nullptr;
}

void PhysicsWorld::Impl::Deliver(std::vector<Event>& events) {
    for (auto& e : events) {
        bool exit = e.phase == Phase::Exit;
        // Exit events own their handles, as their record is gone; enter and stay events read
        // theirs from the live record.
        auto get = [&](bool second) -> Collider* {
            if (exit) return (second ? e.b : e.a).Get();
            const PairRecord* r = RecordOf(e);
            return r ? (second ? r->b : r->a).Get() : nullptr;
        };
        Collider* a = get(false);
        Collider* b = get(true);
        if (!a || !b) continue;
        // A collider that left the simulation during earlier callbacks already had its exits.
        if (!exit && (!a->state_ || !b->state_)) continue;
        if (a->gameObject() && a->gameObject()->world()) DeliverSide(e, a, b, false);
        // Fetched again because the first side's callbacks may have destroyed a collider or ended
        // the pair.
        a = get(false);
        b = get(true);
        if (!a || !b) continue;
        if (!exit && (!a->state_ || !b->state_)) continue;
        if (b->gameObject() && b->gameObject()->world()) DeliverSide(e, b, a, true);
    }
}

// Walks two lists sorted by key, the old pairs and now. Old {1,2}, {3,4} against new {3,4}, {5,6}
// gives exit, stay, enter, already in delivery order.
void PhysicsWorld::Impl::UpdatePairsAndNotify() {
    GatherPairs();
    std::vector<Event> events;
    events.reserve(now.size() + 8);
    nextPairs.clear();
    auto it = pairs.begin();
    auto jt = now.begin();
    // The old record goes away: the exit takes its colliders.
    auto exitOf = [&](PairRecord& r) {
        Collider* a = r.a.Get();
        Collider* b = r.b.Get();
        if (!a || !b) return;
        Event& e = events.emplace_back(MakeEvent(Phase::Exit, r.trigger, a, b));
        e.a = std::move(r.a);
        e.b = std::move(r.b);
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
        Event& e = events.emplace_back(MakeEvent(existed ? Phase::Stay : Phase::Enter, p.trigger, p.a, p.b));
        // The index this pair's record will have once nextPairs becomes pairs.
        e.hint = nextPairs.size();
        if (!p.trigger) {
            e.impulseOnA = p.impulseOnA;
            e.contactsFirst = p.first;
            e.contactsCount = p.count;
        }
        // A pair that stays keeps its record (and its colliders' handles).
        if (existed) nextPairs.emplace_back(p.key, std::move(it->second));
        else nextPairs.emplace_back(p.key, PairRecord{Ref<Collider>(p.a), Ref<Collider>(p.b), p.trigger});
        // After a trigger flip existed is false although the old record is still under it, so the
        // key is compared again; otherwise the next turn would handle that record a second time.
        if (existed || (it != pairs.end() && it->first == p.key)) ++it;
        ++jt;
    }
    // Swapped before delivery, so callbacks that end pairs change the current list, the same one
    // RecordOf searches.
    std::swap(pairs, nextPairs);
    Deliver(events);
}

// Erases the pairs first and notifies afterwards, so callbacks that alter pairs cannot invalidate
// the loop's iterator.
void PhysicsWorld::Impl::EndPairsOf(Collider& c) {
    std::vector<Event> events;
    uint64_t id = c.InstanceId();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first != id && it->first.second != id) {
            ++it;
            continue;
        }
        PairRecord r = std::move(it->second);
        it = pairs.erase(it);
        Collider* a = r.a.Get();
        Collider* b = r.b.Get();
        if (!a || !b) continue;
        Collider* other = a == &c ? b : a;
        // The collider that stays is passed as a, whichever id is lower, so one DeliverSide call
        // with forB false serves both cases. These exits carry no contact points or impulse.
        Event& e = events.emplace_back(MakeEvent(Phase::Exit, r.trigger, other, &c));
        e.a = Ref<Collider>(other);
        e.b = Ref<Collider>(&c);
    }
    for (auto& e : events) {
        Collider* other = e.a.Get();
        Collider* leaving = e.b.Get();
        // A collider that itself left the simulation during an earlier callback has no state and
        // is not told.
        if (other && leaving && other->state_) DeliverSide(e, other, leaving, false);
    }
}

} // namespace engine
