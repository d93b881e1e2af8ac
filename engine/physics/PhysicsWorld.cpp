// The simulation of one World: structure, sync with transforms, the fixed step, and the components' calls.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterMover.h"

namespace engine {

using namespace physics_detail;

namespace {

// Our drag (v *= 1 / (1 + drag dt)) as Bullet's per-second damping fraction.
float BulletDamping(float drag, float dt) {
    // Bullet multiplies velocity by (1 - damping)^dt, so the conversion inverts that. Drag 1 with
    // dt 0.02 gives 1 - 1.02^-50, about 0.63, and 0.37^0.02 is about 0.98, which equals 1 / 1.02.
    // Invalid or non-positive input means no damping.
    if (!std::isfinite(drag) || drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

} // namespace

// Searches from the collider's own object upwards and accepts only bodies that have state here, so
// a disabled Rigidbody is passed over in favour of one further up.
Rigidbody* PhysicsWorld::Impl::NearestBody(const Collider& c) {
    for (GameObject* o = c.gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state_) return rb;
    return nullptr;
}

// Needed because RebuildCompound may let a body use a single child's shape directly. In all other
// cases the body points at its compound or the empty shape and nothing happens.
void PhysicsWorld::Impl::Unshare(ColliderState& cs) {
    if (!cs.owner || !cs.shape) return;
    btRigidBody* b = cs.owner->body.get();
    if (b->getCollisionShape() != cs.shape.get()) return;
    // Until the compound is rebuilt the body must not point at a shape about to go.
    b->setCollisionShape(&emptyShape);
    cs.owner->compoundDirty = true;
}

// Takes the collider out of wherever it sits, a body's compound or its own Bullet object, but
// keeps its shape so that Attach can place it again. The object leaves the Bullet world before it
// is destroyed, since the world holds a bare pointer to it.
void PhysicsWorld::Impl::Detach(ColliderState& cs) {
    Unshare(cs);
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

// Places a detached collider in one of two ways: as a child of the given body, or as a Bullet
// object of its own. The layer and trigger flag are recorded so that later syncs can notice a
// change.
void PhysicsWorld::Impl::Attach(ColliderState& cs, BodyState* body) {
    Collider& c = *cs.collider;
    cs.layer = c.gameObject()->layer;
    cs.builtTrigger = c.isTrigger;
    if (body) {
        cs.owner = body;
        body->children.push_back(&cs);
        // The child only takes effect when RebuildCompound runs in SyncBodies.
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
        // Triggers report overlaps without pushing. One attached to a body moves with it and is
        // therefore kinematic rather than static.
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (cs.attached || kind == kControllerObject ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                          : btCollisionObject::CF_STATIC_OBJECT);
    }
    // Replaces the value above for controllers: they are kinematic but keep their contact
    // response.
    if (kind == kControllerObject) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setWorldTransform(ColliderPose(cs));
    // Static geometry never wakes anything by itself; triggers and controllers always look.
    if (kind == kStaticObject) o->setActivationState(ISLAND_SLEEPING);
    else o->setActivationState(DISABLE_DEACTIVATION);
    // Everything is added with the same group and a full mask, so Bullet's own filter bits do not
    // separate the engine's layers.
    world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    cs.inWorld = true;
    cs.poseKey = ChainKey(c.transform());
}

// Decides for each collider which body it belongs to and moves only those whose place has changed.
// Solid box, sphere and capsule colliders join the nearest registered body; triggers, meshes and
// controllers stand alone.
void PhysicsWorld::Impl::ResolveOwners() {
    // Cleared at the start, so a change flagged later in the same sync causes another pass.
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
        // A collider meant to stand alone also counts as placed when it has no shape, because
        // Attach could not create an object for it.
        bool hasPlace = want ? cs.owner == want : (cs.object != nullptr || !cs.shape);
        if (hasPlace && !cs.replace && cs.attached == rb && cs.builtTrigger == c.isTrigger) continue;
        cs.replace = false;
        Detach(cs);
        // attached is broader than owner: a trigger below a body is attached to it without being
        // part of its compound. Mesh colliders end up with no attached body, whether solid or
        // trigger.
        cs.attached = (c.ShapeKind() == Collider::Kind::Mesh && !c.isTrigger) ? nullptr : rb;
        if (want == nullptr && c.ShapeKind() == Collider::Kind::Mesh) cs.attached = nullptr;
        Attach(cs, want);
    }
    for (auto& b : bodies) b->carriesOthers = false;
    for (auto& up : colliders)
        if (!up->owner)
            if (Rigidbody* rb = NearestBody(*up->collider); rb && rb->gameObject() == up->collider->gameObject())
                rb->state_->carriesOthers = true;
}

// Writes the Rigidbody's fields into its Bullet body and leaves it in the Bullet world, even if it
// was not there before. Runs when a field differs from the built values and at the end of every
// compound rebuild.
void PhysicsWorld::Impl::ApplyBodyProps(BodyState& bs) {
    Rigidbody& rb = *bs.rb;
    btRigidBody* b = bs.body.get();
    float mass = rb.mass;
    if (!std::isfinite(mass) || mass <= 0) {
        // The warning is given once per body state, although the replacement mass of 1 is used
        // every time.
        if (!bs.massWarned)
            Log::Warning(rb.gameObject()->Path() + ": Rigidbody mass must be a positive number (got " +
                         std::to_string(mass) + "); using 1");
        bs.massWarned = true;
        mass = 1;
    }
    bool wasIn = bs.inWorld;
    // Bullet sorts a body by its flags when it is added, so it is taken out while mass and flags
    // change and put back afterwards.
    if (wasIn) world.removeRigidBody(b);
    // Saved so that a dynamic body keeps its motion through the change; the kinematic branch sets
    // both to zero.
    btVector3 lin = b->getLinearVelocity(), ang = b->getAngularVelocity();
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
        b->setMassProps(0, btVector3(0, 0, 0));
        // Must follow setMassProps, which marks a body of zero mass as static; these flags replace
        // that with kinematic.
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setActivationState(DISABLE_DEACTIVATION);
        lin = ang = btVector3(0, 0, 0);
    } else {
        btVector3 inertia(1, 1, 1);
        // Without children there is no shape to compute inertia from, so a tenth of the mass is
        // used on each axis: mass 5 gives 0.5.
        if (!bs.children.empty() && bs.compound) bs.compound->calculateLocalInertia(mass, inertia);
        else inertia *= mass * 0.1f;
        b->setMassProps(mass, inertia);
        b->setCollisionFlags(flags);
        // A step longer than half its thinnest side is swept, so a fast small body cannot pass
        // through a floor or a wall between two steps.
        btVector3 lo, hi;
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        // For a body 2 by 0.2 by 1 half is 0.1: moving further than that in one step triggers a
        // sweep with a sphere of radius 0.08. A value of 0 leaves Bullet's sweep off.
        btScalar half = std::max<btScalar>(0, std::min({size.x(), size.y(), size.z()}) * 0.5f);
        b->setCcdMotionThreshold(half);
        b->setCcdSweptSphereRadius(half * 0.8f);
        // A body that was kinematic still carries DISABLE_DEACTIVATION, which setActivationState
        // refuses to overwrite; without the forced change it could never sleep again.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    b->updateInertiaTensor();
    int c = int(rb.constraints);
    // A factor of 0 removes motion along a frozen axis: FreezePositionY alone gives the linear
    // factor (1, 0, 1).
    auto free = [c](RigidbodyConstraints f) { return (c & int(f)) ? 0.0f : 1.0f; };
    b->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    b->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    b->setDamping(BulletDamping(rb.drag, lastDt), BulletDamping(rb.angularDrag, lastDt));
    // Keeps Bullet from putting the world's gravity on this body, which would undo a useGravity of
    // false when the body is added.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setLinearVelocity(lin);
    b->setAngularVelocity(ang);
    world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Comes after setMassProps because Bullet turns the acceleration into a force using the body's
    // current mass.
    b->setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    bs.inWorld = true;
    bs.builtKinematic = rb.isKinematic;
    // Stores the field as written, not the replacement of 1, so that a mass of -3 is not seen as
    // changed at every sync.
    bs.builtMass = rb.mass;
    bs.builtConstraints = c;
    bs.builtGravity = rb.useGravity;
    bs.builtDrag = rb.drag;
    bs.builtAngularDrag = rb.angularDrag;
    bs.layer = rb.gameObject()->layer;
    bs.propsDirty = false;
}

// The Rigidbody's settings are plain public fields that nobody reports changes to, so they are
// compared with the values the Bullet body was last built with.
bool PhysicsWorld::Impl::PropsStale(const BodyState& bs) {
    const Rigidbody& rb = *bs.rb;
    return bs.propsDirty || rb.isKinematic != bs.builtKinematic || rb.mass != bs.builtMass ||
           int(rb.constraints) != bs.builtConstraints || rb.useGravity != bs.builtGravity ||
           rb.drag != bs.builtDrag || rb.angularDrag != bs.builtAngularDrag;
}

// Lets a call made between syncs act on current settings, for example a velocity set right after
// isKinematic was turned off.
void PhysicsWorld::Impl::FreshProps(BodyState& bs) {
    if (PropsStale(bs)) ApplyBodyProps(bs);
}

// Builds a new compound from the children's current shapes and poses, then picks the shape the
// body collides with: the empty shape, one child's own shape, or the compound.
void PhysicsWorld::Impl::RebuildCompound(BodyState& bs) {
    bs.compoundDirty = false;
    // Child poses are stored relative to the body, so that the compound can move with it without
    // being rebuilt.
    btTransform inv = BodyPose(bs).inverse();
    auto compound = std::make_unique<btCompoundShape>(true, int(bs.children.size()));
    std::vector<ColliderState*> kept;
    for (ColliderState* ch : bs.children) {
        if (!ch->shape) continue;
        compound->addChildShape(inv * ColliderPose(*ch), ch->shape.get());
        kept.push_back(ch);
    }
    // Children without a shape drop out, because they have no entry in the compound to match.
    bs.children = kept; // child index == compound index
    btRigidBody* b = bs.body.get();
    // The body leaves the world before its shape changes, so no cached contact data for the old
    // shape remains; ApplyBodyProps adds it back.
    if (bs.inWorld) world.removeRigidBody(b);
    bs.inWorld = false;
    // One collider on the body's own object, centred: Bullet collides its shape directly
    // (box against box, not compound against compound). The compound stays for inertia and sweeps.
    btCollisionShape* shape = compound.get();
    if (kept.empty()) shape = &emptyShape;
    else if (kept.size() == 1 && kept[0]->collider->gameObject() == bs.rb->gameObject() && kept[0]->offset == glm::vec3(0))
        shape = kept[0]->shape.get();
    b->setCollisionShape(shape);
    // The old compound is freed here, after the body has been given its new shape.
    bs.compound = std::move(compound);
    ApplyBodyProps(bs); // re-adds with fresh inertia
}

// Brings each collider up to date with its fields and transform. Free-standing ones are corrected
// at once, while those in a body only mark its compound dirty for SyncBodies, which must therefore
// run later.
void PhysicsWorld::Impl::SyncColliders(bool posesFresh) {
    for (auto& up : colliders) {
        ColliderState& cs = *up;
        Collider& c = *cs.collider;
        Transform* t = cs.transform;
        int layer = c.gameObject()->layer;
        if (layer != cs.layer) {
            cs.layer = layer;
            if (cs.inWorld) world.refreshBroadphaseProxy(cs.object.get());
        }
        if (c.isTrigger != cs.builtTrigger) {
            // A change of trigger flag can move the collider into or out of a body, so it is left
            // to the ResolveOwners call that follows in Sync.
            structureDirty = true;
            continue;
        }
        // When no transform was written since the last sync, the stored key is reused and the walk
        // up the parents is saved.
        uint64_t key = posesFresh ? cs.poseKey : ChainKey(t, cs.owner ? cs.owner->transform : nullptr);
        bool moved = key != cs.poseKey;
        bool shapeChanged = false;
        // Shape parameters are plain fields: compare them each step (cheap), scale only after a move.
        if (cs.kind != Collider::Kind::Mesh || moved) {
            // Elements 2 to 4 of the shape key hold the scale the shape was built with, so an
            // unmoved collider compares its fields without recomputing its scale.
            glm::vec3 scale = moved || cs.shapeKey.size() < 5 ? t->lossyScale()
                                                              : glm::vec3(cs.shapeKey[2], cs.shapeKey[3], cs.shapeKey[4]);
            if (!ShapeUnchanged(cs, scale)) shapeChanged = true;
        }
        if (shapeChanged) {
            if (cs.owner) {
                BuildShape(cs);
                cs.owner->compoundDirty = true;
            } else {
                // The object points at the current shape, so it has to be gone before BuildShape
                // replaces that shape.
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

// Sets the interpolation pose as well, so the jump is not taken for movement. Kinematic bodies are
// never allowed to sleep and need no waking.
void PhysicsWorld::Impl::Teleport(BodyState& bs, const btTransform& pose) {
    btRigidBody* b = bs.body.get();
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    if (!bs.builtKinematic) b->activate(true);
    if (bs.inWorld) world.updateSingleAabb(b);
}

// Carries Rigidbody fields and transform writes into Bullet, then applies pending MovePosition and
// MoveRotation targets if a step follows. A body new to the simulation enters the Bullet world
// here through its first compound rebuild, unless an earlier call has already applied its
// properties.
void PhysicsWorld::Impl::SyncBodies(bool forStep, float dt, bool posesFresh) {
    for (auto& up : bodies) {
        BodyState& bs = *up;
        Rigidbody& rb = *bs.rb;
        Transform* t = bs.transform;
        if (PropsStale(bs) || dt != lastDt) {
            // A body outside the world with a dirty compound is skipped, since RebuildCompound
            // further down applies the properties itself.
            if (bs.inWorld || !bs.compoundDirty) ApplyBodyProps(bs);
        }
        if (rb.gameObject()->layer != bs.layer) {
            bs.layer = rb.gameObject()->layer;
            if (bs.inWorld) world.refreshBroadphaseProxy(bs.body.get());
        }
        uint64_t key = posesFresh ? bs.poseKey : ChainKey(t);
        if (key != bs.poseKey) {
            // Written by code since physics last placed it.
            bs.codeMoved = true;
            // A transform write can also change scale, which the children's shapes depend on, so
            // they are checked before the body is placed.
            for (ColliderState* ch : bs.children)
                if (!ShapeUnchanged(*ch, ch->transform->lossyScale())) {
                    BuildShape(*ch);
                    bs.compoundDirty = true;
                }
            if (bs.compoundDirty) RebuildCompound(bs);
            Teleport(bs, BodyPose(bs));
            bs.poseKey = key;
        } else if (bs.compoundDirty) {
            RebuildCompound(bs);
        }
        // Targets wait for a real step: a sync made for a controller move leaves them pending. A
        // missing half comes from the transform, so MovePosition alone keeps the rotation.
        if (forStep && (bs.targetPos || bs.targetRot)) {
            glm::vec3 p = bs.targetPos.value_or(t->position());
            glm::quat q = bs.targetRot.value_or(t->rotation());
            bs.targetPos.reset();
            bs.targetRot.reset();
            t->SetPositionAndRotation(p, q);
            // Taken after the write above, so the engine's own move is not mistaken for one made
            // by game code.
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
            // Makes Step sweep the path from the last pose, as for any other move by code.
            bs.codeMoved = true;
        }
    }
}

// Brings Bullet in line with the scene. Owners come first because colliders and bodies are handled
// according to them, and colliders come before bodies because they mark the compounds that
// SyncBodies rebuilds.
void PhysicsWorld::Impl::Sync(bool forStep, float dt) {
    if (!matrixLoaded) LoadMatrix();
    // Taken before anything here writes a transform, so such writes are looked at next time.
    uint64_t writes = Transform::AnyWrites();
    // True only if no transform was written and no structure changed since the last sync, which
    // lets both passes skip the search for moves.
    bool posesFresh = !structureDirty && writes == syncedWrites;
    if (structureDirty) ResolveOwners();
    SyncColliders(posesFresh);
    // SyncColliders may have found a changed trigger flag. Colliders placed again by this pass
    // have new state, so the poses must be looked at after all.
    if (structureDirty) ResolveOwners(), posesFresh = false;
    SyncBodies(forStep, dt, posesFresh);
    syncedWrites = writes;
    if (forStep) lastDt = dt;
}

// Runs one fixed step: scene into Bullet, sweeps for bodies moved by code, the simulation itself,
// results back into transforms, and finally the contact pairs.
void PhysicsWorld::Impl::Step(float dt) {
    Sync(true, dt);
    // Code-driven moves: sweep from where physics last left the body.
    for (auto& up : bodies) {
        BodyState& bs = *up;
        glm::vec3 p = bs.codeMoved ? bs.transform->position() : glm::vec3(0);
        // Uses lastPos and lastRot from the end of the previous step, or from AddBody for a new
        // body. The speed below follows from the same distance: 0.1 units with dt 0.02 gives 5 per
        // second.
        if (bs.codeMoved) SweepBody(bs, Pose(bs.lastPos, bs.lastRot), BodyPose(bs));
        // A code move counts as the body's speed for the contacts it raises.
        if (bs.codeMoved && dt > 0 && glm::length(p - bs.lastPos) > 1e-6f) bs.preVelocity = (p - bs.lastPos) / dt;
        else bs.preVelocity = ToGlm(bs.body->getLinearVelocity());
    }
    // With 0 as the substep limit Bullet advances by exactly dt in a single step, without
    // collecting or splitting time.
    world.stepSimulation(dt, 0, dt);
    // Poses back to transforms; recorded so they do not count as code moves. When nothing else
    // was written since the sync and no other collider or body hangs on a written transform,
    // the next sync need not look for moves.
    bool onlyOurs = Transform::AnyWrites() == syncedWrites;
    for (auto& up : bodies) {
        BodyState& bs = *up;
        Transform* t = bs.transform;
        btRigidBody* b = bs.body.get();
        // Kinematic bodies are driven by their transforms and sleeping ones have not moved, so
        // neither is written back.
        if (!bs.builtKinematic && b->isActive() && bs.inWorld) {
            const btTransform& w = b->getWorldTransform();
            glm::vec3 p = ToGlm(w.getOrigin());
            glm::quat q = ToGlm(w.getRotation());
            onlyOurs = onlyOurs && !bs.carriesOthers && t->gameObject()->Children().empty();
            // A NaN written to a transform would spread to its children and to the next sync. The
            // body returns to its last valid pose with no velocity instead.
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
        // Done for every body, including those not written back, so that the next sync and the
        // next sweep both start from this pose.
        bs.poseKey = ChainKey(t);
        bs.lastPos = t->position();
        bs.lastRot = t->rotation();
        bs.codeMoved = false;
    }
    if (onlyOurs) syncedWrites = Transform::AnyWrites();
    // Comes last, when transforms and the recorded poses already agree with the finished step.
    UpdatePairsAndNotify();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

// Components can outlive the world. With state_ cleared, their later calls see an unregistered
// component instead of following a dangling pointer.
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
    // The negated comparison also rejects NaN, which dt <= 0 would let through.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}

// Passing lastDt keeps the time step unchanged, and false leaves pending body targets for the next
// real step.
void PhysicsWorld::Sync() { impl_->Sync(false, impl_->lastDt); }

// Covers components destroyed while still registered. After a normal disable state_ is already
// null and nothing happens; controllers go through the Collider branch.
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
        // Gravity is held per body and set in ApplyBodyProps, so each body must be refreshed.
        // Waking them lets resting bodies react to the new direction.
        b->propsDirty = true;
        b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Loading first matters: a load on first use after this call could overwrite the change.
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

// Only registers the collider and builds its shape. It gets its place, in a body or as its own
// object, when the next sync resolves owners.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.state_) return;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = &c;
    cs->transform = c.transform();
    cs->kind = c.ShapeKind();
    cs->id = c.InstanceId();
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
    // Ending the pairs can run user callbacks, so the state pointer is fetched again afterwards.
    impl_->EndPairsOf(c);
    cs = c.state_; // callbacks may have removed it already
    if (!cs) return;
    impl_->Detach(*cs);
    c.state_ = nullptr;
    auto& v = impl_->colliders;
    size_t i = cs->index;
    if (i < v.size() && v[i].get() == cs) {
        // Removes without shifting the rest: the last entry moves into the gap and has its index
        // corrected. With 5 entries, removing slot 1 moves entry 4 there. The pop destroys the
        // state, so cs is not used after it.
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
    bs->transform = rb.transform();
    bs->index = impl_->bodies.size();
    // There is no motion state, so Step copies poses between Bullet and the transforms itself. The
    // empty shape is a placeholder until the first compound rebuild.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &impl_->emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserPointer(bs.get());
    bs->body->setUserIndex(kBodyObject);
    bs->body->setWorldTransform(Impl::BodyPose(*bs));
    // Starts both poses equal, so that the first step sees no false movement.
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
    // Kept for AddBody, so a body that is disabled and enabled again continues at its old speed.
    rb.pendingVelocity_ = ToGlm(bs->body->getLinearVelocity());
    rb.pendingAngular_ = ToGlm(bs->body->getAngularVelocity());
    if (bs->inWorld) impl_->world.removeRigidBody(bs->body.get());
    bs->inWorld = false;
    for (ColliderState* ch : bs->children) ch->owner = nullptr;
    // A trigger attached to this body has its own object and would look correctly placed once
    // attached is null. replace forces ResolveOwners to create it anew with flags that suit its
    // new situation.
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
    // A collider without a shape reports a box of zero size at its object's position.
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
    // Applies changed fields first, so the kinematic test below uses the current setting.
    // Kinematic bodies ignore velocities set by code.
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
    // Bullet takes forces and impulses, so the two modes that ignore mass are multiplied by it: an
    // acceleration of 5 on mass 2 becomes a force of 10. Mass comes from the Bullet body, where an
    // invalid value has already been replaced.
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
    // Changes angular velocity directly, so inertia plays no part: 10 with a lastDt of 0.02 adds
    // 0.2. The angular factor is applied by hand to keep frozen axes still.
    case ForceMode::Acceleration: b->setAngularVelocity(b->getAngularVelocity() + bt * impl_->lastDt * b->getAngularFactor()); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt * b->getAngularFactor()); break;
    }
    b->activate(true);
}

// A null pointer leaves that half of the target alone, so position and rotation can be set in
// separate calls. A later call before the step replaces the earlier value.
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
        // The velocities are cleared so that the body does not resume its old motion when
        // something wakes it.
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



// ---------------------------------------------------------------- character controller
// The move itself is CharacterMover's, in named steps.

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
    // Code may have moved this or other objects since the last sync, and the move has to see them
    // where they are now. Syncing can also replace the controller's Bullet object, so the state is
    // checked again.
    Sync();
    cs = cc.state_;
    if (!cs || !cs->object || !cs->shape) return CollisionFlags::None;
    // A negative minMoveDistance counts as 0 and then filters nothing. A move that is too short
    // returns the flags of the previous move, with the velocity set to zero.
    if (glm::length(displacement) < std::max(0.0f, cc.minMoveDistance)) {
        cc.velocity_ = glm::vec3(0);
        return cc.flags_;
    }

    return CharacterMover(*this, cc).Move(displacement);
}

} // namespace engine
