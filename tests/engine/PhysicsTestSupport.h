/*
 * Gives physics tests a ready world and a component that records callbacks. SetUp fills the type
 * registry, adds the physics systems and empties the shared journal; a test then builds bodies,
 * attaches EventLog and advances the world with Steps. Enter and exit callbacks go both to the
 * component's own list and to the journal, so a test can check one object alone or the order
 * across several.
 */
#pragma once
// A small world with physics and helpers to build bodies, plus a component
// that writes down every physics callback it gets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace phystest {

std::vector<std::string>& Journal(); // shared by every EventLog, in call order

class EventLog : public engine::Component {
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisionEnters;
    std::vector<engine::ControllerColliderHit> controllerHits;

    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", c.gameObject);
        collisionEnters.push_back(c);
    }
    // Collision and trigger stays share one counter and leave no entry, so Count cannot find them.
    void OnCollisionStay(const engine::Collision&) override { ++stays; }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.gameObject); }
    void OnTriggerEnter(engine::Collider& c) override { Note("TriggerEnter", c.gameObject()); }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
    void OnTriggerExit(engine::Collider& c) override { Note("TriggerExit", c.gameObject()); }
    void OnControllerColliderHit(const engine::ControllerColliderHit& h) override { controllerHits.push_back(h); }

    // The colon is part of the match: "CollisionEnter" finds "CollisionEnter:Floor", while
    // "Collision" finds nothing.
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            if (e.rfind(what + ":", 0) == 0) ++n;
        return n;
    }
    int stays = 0;

private:
    // On an object named Ball, touching Floor gives "CollisionEnter:Floor" here and "Ball
    // CollisionEnter:Floor" in the journal; a null other becomes "?".
    void Note(const char* what, engine::GameObject* other) {
        std::string e = std::string(what) + ":" + (other ? other->name : "?");
        events.push_back(e);
        Journal().push_back(gameObject()->name + " " + e);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Project::Reset();
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        engine::AddPhysicsSystems(world);
        physics = world.GetSystem<engine::PhysicsWorld>();
        // The flag is static and outlives this world, so TearDown sets it again in case a test
        // cleared it.
        engine::Physics::queriesHitTriggers = true;
        Journal().clear();
    }
    void TearDown() override { engine::Physics::queriesHitTriggers = true; }

    // One frame of one fixed step.
    void Steps(int n) {
        // Steps(50) advances the world by 50 * 0.02 = 1 second.
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }

    void Clear() {
        for (auto* r : world.Roots()) world.DestroyImmediate(r);
    }

    engine::GameObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, bool trigger = false) {
        auto* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    engine::GameObject* Ball(const std::string& name, const glm::vec3& pos, float radius, bool body = true) {
        auto* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->AddComponent<engine::SphereCollider>()->radius = radius;
        if (body) o->AddComponent<engine::Rigidbody>();
        return o;
    }
    // Centred at y = -0.5 and 1 high, so the top face lies at y = 0.
    engine::GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
};

} // namespace phystest
