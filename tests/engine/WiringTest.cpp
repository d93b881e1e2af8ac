/*
 * Runs two end-to-end checks on a world fitted with the engine's own systems: static colliders
 * turn into walkable navigation geometry, and a pointer press on a 3D collider reaches the
 * components of its object. Each test registers the types, resets the project and adds the systems
 * before it creates objects. The first then bakes and queries the mesh directly, the second runs a
 * frame and sends pointer events.
 */
#include <gtest/gtest.h>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace {
class Clicked : public Component {
public:
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

GameObject* Box(World& w, const char* name, glm::vec3 pos, glm::vec3 size, bool isStatic) {
    auto* o = w.CreateObject(name);
    o->isStatic = isStatic;
    o->transform()->SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}
} // namespace

TEST(WiringTest, StaticCollidersAreNavigationGeometry) {
    RegisterEngineTypes(TypeRegistry::Get());
    Project::Reset();
    World world;
    AddEngineSystems(world);
    // Centred at y = -0.5 and 1 high, the floor has its top at y = 0, the height expected of the
    // sampled point below.
    Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
    Box(world, "Pillar", {0, 1, 0}, {2, 2, 2}, true);
    auto* trigger = Box(world, "Pickup", {5, 0.5f, 5}, {1, 1, 1}, true);
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    // No frame runs in this test, so the bake is asked for by hand, after isTrigger is set so that
    // it sees the pickup as a trigger.
    world.GetSystem<NavMeshSystem>()->Rebake();

    auto onFloor = NavMesh::SamplePosition({6, 0.2f, 6}, 1.0f);
    ASSERT_TRUE(onFloor.has_value());
    EXPECT_NEAR(onFloor->y, 0.0f, 0.2f);
    // The pillar is in the way; its top is too small to stand on with the agent radius.
    auto atPillar = NavMesh::SamplePosition({0, 1, 0}, 0.5f);
    EXPECT_FALSE(atPillar.has_value());
    // A trigger is no ground: the floor under it is still walkable.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0.1f, 5}, 0.3f).has_value());
}

TEST(WiringTest, PressOnA3DColliderReachesItsComponents) {
    RegisterEngineTypes(TypeRegistry::Get());
    Project::Reset();
    World world;
    AddEngineSystems(world);
    auto* camObj = world.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    auto* target = Box(world, "Target", {0, 0, 10}, {2, 2, 2}, false);
    auto* clicked = target->AddComponent<Clicked>();
    world.Frame(0.02f);
    auto* events = world.GetSystem<EventSystem>();
    ASSERT_TRUE(events->worldPicker);
    // The camera keeps its default pose and the target lies 10 units along z, so the screen centre
    // is where the pick should hit it.
    glm::vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    events->PointerDown(-1, centre);
    events->PointerUp(-1, centre);
    EXPECT_EQ(clicked->presses, 1);
    events->PointerDown(-1, {5, 5}); // misses everything
    EXPECT_EQ(clicked->presses, 1);
}
