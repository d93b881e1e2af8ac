/*
 * Moves an upright capsule through the Bullet world by sweeping it and sliding the unused motion
 * along what it hits. A move first pushes the capsule out of overlaps, then tries the displacement
 * flat, and tries again from a raised position if a steep side was met. The attempts work on a
 * Result and leave the controller's transform alone; the chosen one is then applied, and its hits
 * are reported last. Positions in between are capsule centres, not transform positions. The shape,
 * layer and limits are read once at construction, so a mover is meant for the controller as it
 * stands then.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
// The identity rotation, w first: the capsule stays upright however the transform is turned.
const glm::quat kUpright(1, 0, 0, 0);
}

// An early return leaves cs_ null, which is what Ready() reports and what the other steps test
// before touching Bullet.
CharacterMover::CharacterMover(PhysicsWorld& world, CharacterController& cc) : world_(world), cc_(cc) {
    ColliderState* cs = cc.state_;
    if (!cs || !cs->object || !cs->shape || !cc.gameObject()) return;
    cs_ = cs;
    // The default skin width of 0.08 gives 0.01, the upper limit; a width of 0 still keeps 0.002.
    gap_ = std::clamp(cc.skinWidth * 0.125f, 0.002f, 0.01f);
    // Slopes are compared by the normal's y: a limit of 45 degrees gives about 0.707, and a
    // surface at least that upright is walkable.
    cosLimit_ = std::cos(glm::radians(std::clamp(std::isfinite(cc.slopeLimit) ? cc.slopeLimit : 45.0f, 0.0f, 90.0f)));
    stepOffset_ = std::isfinite(cc.stepOffset) ? std::max(0.0f, cc.stepOffset) : 0.0f;
    auto* capsule = static_cast<btCapsuleShape*>(cs->shape.get());
    halfCylinder_ = float(capsule->getHalfHeight());
    radius_ = float(capsule->getRadius());
    layer_ = cc.gameObject()->layer;
}

glm::vec3 CharacterMover::Centre() const { return cc_.transform()->position() + (cs_ ? cs_->offset : glm::vec3(0)); }

// Repeats up to four times, since a push out of one collider can lead into another. The extra 1%
// carries the capsule just past the surface. The Bullet object is left at the last pose tested,
// until Apply sets the final one.
glm::vec3 CharacterMover::Depenetrate(glm::vec3 p) const {
    if (!cs_) return p;
    PhysicsWorld::Impl& im = *world_.impl_;
    btCollisionObject* self = cs_->object.get();
    for (int i = 0; i < 4; ++i) {
        self->setWorldTransform(Pose(p, kUpright));
        PenetrationProbe probe;
        probe.self = self;
        probe.impl = &im;
        probe.layer = layer_;
        im.world.contactTest(self, probe);
        if (probe.deepest > -1e-4f) break;
        p += ToGlm(probe.push) * 1.01f;
    }
    return p;
}

// Casts a short ray from 0.05 above the contact to 0.05 below it, shifted 0.02 away from the
// capsule's axis so that it lands beyond an edge. The ray's normal is used only when it is flatter
// than n, so the answer is never steeper than the contact.
glm::vec3 CharacterMover::FindGround(const glm::vec3& point, const glm::vec3& centre, const glm::vec3& n) const {
    if (!cs_) return n;
    const PhysicsWorld::Impl& im = *world_.impl_;
    glm::vec3 out(point.x - centre.x, 0, point.z - centre.z);
    float l = glm::length(out);
    glm::vec3 probe = point + (l > 1e-5f ? out / l * 0.02f : glm::vec3(0)) + glm::vec3(0, 0.05f, 0);
    struct Down : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const btCollisionObject* self = nullptr;
        const PhysicsWorld::Impl* impl = nullptr;
        int layer = 0;
        // Replaces Bullet's own filter: the controller itself, triggers, empty shapes and layers
        // that do not collide are no ground.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!o || o == self) return false;
            auto i = PhysicsWorld::Impl::Classify(o);
            return !i.trigger && !i.empty && impl->LayersCollide(layer, i.layer);
        }
    } ray(ToBt(probe), ToBt(probe - glm::vec3(0, 0.1f, 0)));
    ray.self = cs_->object.get();
    ray.impl = &im;
    ray.layer = layer_;
    im.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) return n;
    glm::vec3 below = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    return below.y > n.y ? below : n;
}

// Each pass sweeps the remaining motion, advances to the first contact and bends what is left
// along it. Five passes bound the work in corners; motion still left after them is dropped.
void CharacterMover::Slide(Result& r, glm::vec3 motion, Phase phase, bool record) const {
    if (!cs_) return;
    PhysicsWorld::Impl& im = *world_.impl_;
    auto* shape = static_cast<btConvexShape*>(cs_->shape.get());
    for (int iter = 0; iter < 5; ++iter) {
        float len = glm::length(motion);
        if (len < 1e-6f) return;
        glm::vec3 dir = motion / len;
        SweepClosest cb;
        cb.self = cs_->object.get();
        cb.impl = &im;
        cb.selfLayer = layer_;
        cb.dir = ToBt(dir);
        cb.skipAway = true;
        im.world.convexSweepTest(shape, Pose(r.pos, kUpright), Pose(r.pos + motion, kUpright), cb, 0);
        if (!cb.collider) {
            r.pos += motion;
            return;
        }
        // Stops short by the gap: a motion of 1 hitting at fraction 0.5 with a gap of 0.01 moves
        // 0.49. Closer than the gap it stays put rather than backing off.
        float moved = std::max(0.0f, float(cb.m_closestHitFraction) * len - gap_);
        r.pos += dir * moved;
        glm::vec3 n = ToGlm(cb.normal), point = ToGlm(cb.point);
        if (record) {
            // The side is judged by the capsule's straight part: with a half cylinder of 0.5, a
            // contact 0.6 under the centre is Below and one 0.3 under it is Sides.
            r.hits.push_back(Hit{cb.collider, point, n, dir, moved});
            if (point.y < r.pos.y - halfCylinder_) r.flags |= CollisionFlags::Below;
            else if (point.y > r.pos.y + halfCylinder_) r.flags |= CollisionFlags::Above;
            else r.flags |= CollisionFlags::Sides;
        }
        glm::vec3 rest = motion - dir * moved;
        bool walkable = n.y >= cosLimit_ - 1e-4f;
        // A rounded contact on a ledge looks steep, so a fall asks for the real surface before
        // sliding off. The recorded hit keeps the sweep's normal.
        if (phase == Phase::Down && !walkable) {
            n = FindGround(point, r.pos, n);
            walkable = n.y >= cosLimit_ - 1e-4f;
        }
        if (phase == Phase::Down) {
            // The rest of the fall is dropped here, so gravity does not make a standing controller
            // creep down a walkable slope.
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
                // With a 45 degree limit, motion (1,0,0) against normal (-0.8,0.6,0) would become
                // (0.36,0.48,0) and climb; flattened to (-1,0,0), the normal leaves nothing. A
                // normal with no sideways part is kept as it is.
                if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
            }
            rest -= plane * glm::dot(rest, plane);
        } else {
            rest -= n * glm::dot(rest, n);
            rest.y = std::max(rest.y, 0.0f);
        }
        motion = rest;
    }
}

// The order is lift, rise, sideways, down. The downward sweep takes back the lift really gained,
// which a low ceiling may cut short: raised 0.31 and falling 0.1, it sweeps 0.41. Without a lift
// or a downward part there is no such sweep, so level motion does not look for ground.
CharacterMover::Result CharacterMover::Attempt(const glm::vec3& from, const glm::vec3& displacement, bool withStep) const {
    const glm::vec3 horizontal(displacement.x, 0, displacement.z);
    const float vertical = displacement.y;
    Result r;
    r.pos = from;
    float raised = 0;
    if (withStep) {
        float before = r.pos.y;
        Slide(r, glm::vec3(0, stepOffset_ + gap_, 0), Phase::Up, false);
        raised = r.pos.y - before;
    }
    if (vertical > 0) Slide(r, glm::vec3(0, vertical, 0), Phase::Up, true);
    if (glm::length(horizontal) > 0) Slide(r, horizontal, Phase::Side, true);
    float down = raised + std::max(0.0f, -vertical);
    if (down > 0) Slide(r, glm::vec3(0, -down, 0), Phase::Down, true);
    return r;
}

// The hits and flags come from the attempt returned, so the rejected one reports nothing.
CharacterMover::Result CharacterMover::StepUp(const glm::vec3& from, const glm::vec3& displacement, Result flat) const {
    const glm::vec3 horizontal(displacement.x, 0, displacement.z);
    if (!(stepOffset_ > 0 && flat.steepSideHit && glm::length(horizontal) > 1e-5f)) return flat;
    Result stepped = Attempt(from, displacement, true);
    auto progress = [&](const Result& r) { return glm::length(glm::vec2(r.pos.x - from.x, r.pos.z - from.z)); };
    // Measured from the feet, so resting on an edge cannot ratchet the controller up a tall one.
    float feet = from.y - halfCylinder_ - radius_;
    float rise = stepped.landedAt - feet;
    // With the feet at 0, an offset of 0.3 and a gap of 0.01 the limit is 0.32: a ledge at 0.25
    // passes, one at 0.4 does not. landedAt means something only when landedWalkable is set, so
    // that is tested first.
    if (stepped.landedWalkable && rise <= stepOffset_ + 2 * gap_ && progress(stepped) > progress(flat) + 1e-4f)
        return stepped;
    return flat;
}

void CharacterMover::Apply(const Result& r, const glm::vec3& startCentre) {
    if (!cs_) return;
    PhysicsWorld::Impl& im = *world_.impl_;
    btCollisionObject* self = cs_->object.get();
    Transform* t = cc_.transform();
    t->SetPosition(r.pos - cs_->offset);
    cs_->poseKey = ChainKey(t);
    self->setWorldTransform(Pose(r.pos, kUpright));
    // Refreshes the broadphase box so that later queries find the capsule at its new place.
    if (cs_->inWorld) im.world.updateSingleAabb(self);

    float dt = Time::deltaTime();
    // Measured from before the overlap was resolved, so a push out of a collider counts as
    // velocity too.
    cc_.velocity_ = dt > 0 ? (r.pos - startCentre) / dt : glm::vec3(0);
    cc_.flags_ = r.flags;
    cc_.grounded_ = HasFlag(r.flags, CollisionFlags::Below);
}

void CharacterMover::ReportHits(const Result& r) {
    if (r.hits.empty() || !cc_.gameObject()) return;
    Ref<CharacterController> keep(&cc_);
    for (auto& h : r.hits) {
        ControllerColliderHit hit;
        hit.controller = &cc_;
        hit.collider = h.collider;
        hit.rigidbody = h.collider->attachedRigidbody();
        hit.gameObject = h.collider->gameObject();
        hit.transform = h.collider->transform();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.dir;
        hit.moveLength = h.length;
        // Collected before calling, because a callback may add or remove components while the list
        // is being walked.
        std::vector<Ref<Component>> targets;
        for (auto& comp : cc_.gameObject()->Components())
            if (comp->isActiveAndEnabled() && !comp->IsPassive()) targets.emplace_back(comp.get());
        for (auto& ref : targets) {
            Component* comp = ref.Get();
            // Checked again before each call, as an earlier callback may have destroyed or
            // disabled the controller, the receiver or the collider.
            if (!keep || !comp || !comp->isActiveAndEnabled() || !h.collider->IsAlive()) continue;
            cc_.gameObject()->world()->SafeCall(*comp, "OnControllerColliderHit",
                                                [&] { comp->OnControllerColliderHit(hit); });
        }
        if (!keep) break;
    }
}

// Outside the simulation nothing moves and None is returned.
CollisionFlags CharacterMover::Move(const glm::vec3& displacement) {
    if (!cs_) return CollisionFlags::None;
    const glm::vec3 start = Centre();
    const glm::vec3 p = Depenetrate(start);
    Result result = StepUp(p, displacement, Attempt(p, displacement, false));
    Apply(result, start);
    // Told after the move so a callback sees where the controller ended.
    ReportHits(result);
    return result.flags;
}

} // namespace engine
