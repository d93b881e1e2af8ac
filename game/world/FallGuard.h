#pragma once
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
class Rigidbody;
} // namespace engine

namespace game {

// The level's safety net: the cat or an item that falls below `floorY` is put back where it
// last stood safely on the ground, at rest. Nothing else is told: to the granny and the
// quests the cat never left.
class FallGuard : public engine::Component {
public:
    float floorY = -2.0f;
    // How many times something was put back (tests and the walk runner read it).
    int rescues = 0;

    void LateUpdate() override;
    // How many objects it keeps a safe point for.
    size_t Tracked() const { return safe_.size(); }

    static void Register(engine::TypeRegistry& r);

private:
    struct Safe {
        glm::vec3 position{0};
        bool known = false;
    };
    struct Entry {
        engine::Ref<engine::GameObject> owner; // empty once the object is gone
        Safe safe;
        // Its object's Rigidbody, looked up again only after the hierarchy changed.
        engine::Rigidbody* body = nullptr;
        uint64_t bodyAt = ~0ull;
        int stillFrames = 0; // in a row, lying and slow
    };
    bool Rescue(engine::Transform* t, Safe& safe);
    Entry& EntryOf(engine::GameObject* o);
    static engine::Rigidbody* BodyOf(Entry& e);
    std::unordered_map<uint64_t, Entry> safe_;
};

} // namespace game
