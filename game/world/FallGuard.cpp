#include "game/world/FallGuard.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/Item.h"
#include "game/world/ThirdPersonController.h"

namespace game {

namespace {
// An item slower than this, lying free, counts as resting where it is.
constexpr float kRestSpeed = 0.05f;
constexpr int kStillFrames = 4;
constexpr float kProbeUp = 0.1f;
constexpr float kProbeDown = 0.2f;
} // namespace

bool FallGuard::Rescue(engine::Transform* t, Safe& safe) {
    glm::vec3 p = t->position();
    if (engine::IsFinite(p) && p.y >= floorY) return false;
    if (!safe.known) return false;
    engine::Log::Warning(t->gameObject()->Path() + ": fell out of the level; put back where it last stood");
    t->SetPosition(safe.position);
    ++rescues;
    return true;
}

FallGuard::Entry& FallGuard::EntryOf(engine::GameObject* o) {
    Entry& e = safe_[o->InstanceId()];
    if (!e.owner) e.owner = o;
    return e;
}

engine::Rigidbody* FallGuard::BodyOf(Entry& e) {
    if (e.bodyAt != engine::GameObject::HierarchyChanges()) {
        e.body = e.owner->GetComponent<engine::Rigidbody>();
        e.bodyAt = engine::GameObject::HierarchyChanges();
    }
    return e.body;
}

void FallGuard::LateUpdate() {
    engine::World& world = engine::World::Require();
    if (!std::isfinite(floorY)) return;
    for (ThirdPersonController* cat : world.FindObjectsOfType<ThirdPersonController>()) {
        engine::Transform* t = cat->transform();
        Safe& safe = EntryOf(cat->gameObject()).safe;
        if (Rescue(t, safe)) {
            cat->StopFalling();
            continue;
        }
        // Safe only with ground right under its middle: a cat grounded on an edge by the rim
        // of its ground sphere would be put back only to fall again.
        glm::vec3 p = t->position();
        if (cat->Grounded && engine::IsFinite(p) &&
            engine::Physics::Raycast(p + glm::vec3(0, kProbeUp, 0), {0, -1, 0}, kProbeUp + kProbeDown, cat->GroundLayers,
                                     engine::QueryTriggerInteraction::Ignore))
            safe = Safe{p, true};
    }
    for (Item* item : world.FindObjectsOfType<Item>()) {
        if (!item->enabled()) continue; // broken: its pieces stay where they fell
        engine::Transform* t = item->transform();
        Entry& entry = EntryOf(item->gameObject());
        Safe& safe = entry.safe;
        engine::Rigidbody* rb = BodyOf(entry);
        if (Rescue(t, safe)) {
            if (rb) {
                rb->SetVelocity(glm::vec3(0));
                rb->SetAngularVelocity(glm::vec3(0));
            }
            continue;
        }
        bool lying = !item->attack && !t->parent() && !item->falling();
        bool still = lying && (!rb || glm::length(rb->velocity()) < kRestSpeed) && engine::IsFinite(t->position());
        // Slow for a few frames in a row: the top of a toss up is slow for one frame, not a place to lie.
        entry.stillFrames = still ? entry.stillFrames + 1 : 0;
        if (entry.stillFrames >= kStillFrames) safe = Safe{t->position(), true};
    }
    // Broken and destroyed things would otherwise keep their entries for the whole session.
    std::erase_if(safe_, [](const auto& entry) { return !entry.second.owner; });
}

void FallGuard::Register(engine::TypeRegistry& r) {
    r.Add<FallGuard>("FallGuard").Field("floorY", &FallGuard::floorY).Field("rescues", &FallGuard::rescues);
}

} // namespace game
