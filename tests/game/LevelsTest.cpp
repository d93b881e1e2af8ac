// The three gameplay levels as shipped in content/: the granny can walk every room,
// every pick-up stands in the open and can be reached on foot from the cat's start.
#include <gtest/gtest.h>

#include "ShippedContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/world/Granny.h"
#include "game/world/Item.h"
#include "game/world/ThirdPersonController.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameModule.h"

namespace {

using engine::NavMesh;
using engine::Physics;
using engine::QueryTriggerInteraction;

// Gives only x and z because the tests look for every room at floor height, y = 0. The room name
// is used solely to label failures.
struct Spot {
    const char* room;
    float x, z;
};

// One gameplay level as the tests see it. All spots in rooms must lie inside the boundary given by
// half, since each is expected to have floor under it and a walkable path from the origin.
struct Level {
    const char* scene;
    const char* resources; // folder under content/resources
    float half;            // the outer walls or fence stand at x, z = +-half
    std::vector<Spot> rooms;
};

// Each entry runs the whole suite once. A spot must be open floor with the mesh within 0.3 m of
// it, so moving furniture in a level can mean moving its spots here.
const Level kLevels[] = {
    {"Cat Main GamePlay",
     "LevelsHome",
     10.0f,
     {{"living room", -2.5f, 2.0f},
      {"living room by the TV", -1.5f, 8.5f},
      {"living room south", 2.5f, -5.0f},
      {"hallway west", -8.5f, -8.3f},
      {"hallway east", 3.0f, -8.0f},
      {"study", -6.5f, -3.0f},
      {"bedroom", -6.0f, 4.5f},
      {"bedroom by the bed", -7.5f, 8.0f},
      {"kitchen", 7.5f, -3.5f},
      {"kitchen by the fridge", 8.0f, -8.5f},
      {"dining room", 6.0f, 8.5f},
      {"dining room east", 9.3f, 3.5f}}},
    {"Cat Main GamePlay_OfficeEnv",
     "LevelsOffice",
     10.0f,
     {{"open office aisle", 0.0f, -5.0f},
      {"open office west", -8.8f, -1.0f},
      {"open office south-west", -9.0f, -8.5f},
      {"open office east", 8.5f, -4.5f},
      {"between the desk rows", -2.0f, -5.5f},
      {"corridor west", -8.5f, 4.0f},
      {"corridor east", 8.5f, 4.0f},
      {"meeting room west", -8.5f, 8.5f},
      {"meeting room by the door", -3.0f, 6.0f},
      {"break area", 2.0f, 7.0f},
      {"break area by the kitchenette", 8.0f, 9.3f}}},
    {"Cat Main GamePlay_OutdoorEnv",
     "LevelsOutdoor",
     11.0f,
     {{"north path", 0.0f, 10.0f},
      {"south path", 0.0f, -10.0f},
      {"east path", 10.0f, 0.5f},
      {"west path", -10.0f, 0.5f},
      {"by the fountain", -3.5f, 6.0f},
      {"behind the fountain", -7.0f, 9.8f},
      {"by the picnic table", 7.5f, 4.0f},
      {"in front of the shed", 5.0f, -7.5f},
      {"behind the shed", 7.5f, -9.8f},
      {"north-east corner", 10.2f, 10.2f},
      {"south-west corner", -10.2f, -10.2f}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Level. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Level& level, std::ostream* os) { *os << level.scene; }

constexpr float kGemHeight = 0.5f;

// Horizontal distance: height is left out, so a point on a table straight above the target counts
// as 0 m away. Callers that care about height must test y themselves.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Level geometry only: the throwables lying about and the characters are meant to be there.
bool Solid(const glm::vec3& at, float radius) {
    // Triggers are ignored by the query. Of the rest, a collider counts only if it has no rigid
    // body, is not a character controller and does not sit under a root tagged Granny, so she
    // never blocks the probe at her own position.
    for (engine::Collider* c : Physics::OverlapSphere(at, radius, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        if (!c->attachedRigidbody() && c->ShapeKind() != engine::Collider::Kind::Controller &&
            !c->transform()->root()->gameObject()->CompareTag("Granny"))
            return true;
    return false;
}

// Every point of the path's ends must be the floor, not a table top nearby.
::testing::AssertionResult Walkable(const glm::vec3& from, const glm::vec3& to, float reach) {
    // Tells why a walk fails in the assertion message: no mesh near an end, an incomplete path, or
    // an end too far off or too high.
    engine::NavMeshPath path;
    if (!NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path))
        return ::testing::AssertionFailure() << "no mesh near an end";
    // The empty test also protects the corners.back() call below, which needs at least one corner.
    if (path.status != engine::NavMeshPathStatus::PathComplete || path.corners.empty())
        return ::testing::AssertionFailure() << "path is not complete";
    // A complete path may still end beside or above the requested point. With the target at (5, 0,
    // 0) and an end at (5, 0.8, 0), the flat distance is 0 but the height of 0.8 exceeds 0.3, so
    // the point is rejected as a raised surface.
    const glm::vec3& end = path.corners.back();
    if (Flat(end, to) > reach || std::fabs(end.y) > 0.3f)
        return ::testing::AssertionFailure() << "path ends at (" << end.x << ", " << end.y << ", " << end.z << "), "
                                             << Flat(end, to) << " m from the target";
    return ::testing::AssertionSuccess();
}

// Loads the parameter's scene into a fresh world for every test, so a test may break items or move
// characters without affecting the next. The ASSERTs in SetUp keep the test body from running when
// the scene or its navigation mesh is absent.
class LevelsTest : public ::testing::TestWithParam<Level> {
protected:
    void SetUp() override {
        gametest::UseShippedContent(false);
        engine::Application::Reset();
        engine::AddEngineSystems(world);
        // Has to exist before the scene is loaded, or the messages from loading and baking would
        // be missed by LoadsAndBakesWithoutWarnings.
        logs = std::make_unique<engine::LogCapture>();
        world.LoadSceneNow(GetParam().scene);
        ASSERT_NE(world.ActiveScene(), nullptr);
        ASSERT_EQ(world.ActiveScene()->name, GetParam().scene);
        ASSERT_NE(engine::NavMeshSystem::Current(), nullptr);
        ASSERT_NE(engine::NavMeshSystem::Current()->Data(), nullptr) << "no navigation mesh baked";
    }
    // Both resets act on state shared by the whole process, which would otherwise carry over into
    // the next test. The world itself is a member and is destroyed after this.
    void TearDown() override {
        engine::Application::Reset();
        engine::Project::Reset();
    }

    // Where the level's pick-ups stand, as the game places them (under a holder at the origin).
    std::vector<std::pair<std::string, glm::vec3>> PickUps() {
        std::vector<std::pair<std::string, glm::vec3>> out;
        // A missing resource is reported with ADD_FAILURE and skipped, so the other one is still
        // checked. The ASSERT macros cannot be used here because they return from the function
        // without a value.
        for (const char* part : {"/LevelGem", "/LevelKeys"}) {
            std::string path = std::string(GetParam().resources) + part;
            const engine::Prefab* templ = engine::Resources::Load(path);
            if (!templ) {
                ADD_FAILURE() << "no resource " << path;
                continue;
            }
            engine::GameObject* copy = world.Instantiate(*templ);
            if (!copy) {
                ADD_FAILURE() << "cannot instantiate " << path;
                continue;
            }
            for (auto& child : copy->Children()) {
                // Only x and z are taken from the placed child; its own height is dropped in
                // favour of kGemHeight.
                glm::vec3 p = child->transform()->position();
                out.emplace_back(path + "/" + child->name, glm::vec3(p.x, kGemHeight, p.z));
            }
        }
        return out;
    }

    engine::World world;
    std::unique_ptr<engine::LogCapture> logs; // what loading and baking said
};

TEST_P(LevelsTest, KeepsTheObjectsTheGameNeedsAndAStaticFloor) {
    for (const char* path : {"GameManager", "Main Camera", "Granny"}) EXPECT_NE(world.FindByPath(path), nullptr) << path;
    engine::GameObject* floor = world.FindByPath("Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->isStatic);
    // The collider type is found through its registered name, and GetComponent takes the resulting
    // type information instead of a C++ class.
    const engine::TypeInfo* boxType = engine::TypeRegistry::Get().Find("BoxCollider");
    ASSERT_NE(boxType, nullptr);
    EXPECT_NE(floor->GetComponent(*boxType), nullptr);
    // Solid under the cat's feet (a trigger would not count).
    EXPECT_TRUE(Solid({0.0f, -0.1f, 0.0f}, 0.05f));
}

TEST_P(LevelsTest, LoadsAndBakesWithoutWarnings) {
    // Anything logged above or beside Info fails, with one failure for each line so that all the
    // messages are seen in a single run.
    for (auto& line : logs->Lines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << engine::LogLevelName(line.level) << ": " << line.text;
}

TEST_P(LevelsTest, EveryRoomIsOnTheFloorAndReachableFromTheCatsStart) {
    const glm::vec3 origin(0.0f);
    // The search radius of 0.3 m is wider than the height allowed below. A surface at y = 0.25
    // could be found by the search, yet it fails the 0.2 limit.
    auto start = NavMesh::SamplePosition(origin, 0.3f);
    ASSERT_TRUE(start.has_value()) << "no floor under the cat's start";
    EXPECT_LT(std::fabs(start->y), 0.2f);
    for (const Spot& s : GetParam().rooms) {
        SCOPED_TRACE(s.room);
        glm::vec3 at(s.x, 0.0f, s.z);
        auto hit = NavMesh::SamplePosition(at, 0.3f);
        // Ends the test at the first room without floor, since hit is dereferenced next. Later
        // rooms are not checked in that run.
        ASSERT_TRUE(hit.has_value()) << "no floor within 0.3 m";
        EXPECT_LT(std::fabs(hit->y), 0.2f) << "sampled a surface above the floor";
        EXPECT_TRUE(Walkable(origin, at, 0.3f));
    }
}

// The start area is probed on a 7 by 7 grid with 0.5 m spacing. Each sphere of radius 0.35 at y =
// 0.5 spans 0.15 to 0.85, which keeps it off the floor, and neighbouring spheres overlap along x
// and z.
TEST_P(LevelsTest, CatStartIsOpenAndTheGrannyStartsInTheOpenFarFromIt) {
    // The cat starts at the origin: nothing solid in [-1.5, 1.5] on x and z.
    for (float x = -1.5f; x <= 1.5f; x += 0.5f)
        for (float z = -1.5f; z <= 1.5f; z += 0.5f) EXPECT_FALSE(Solid({x, 0.5f, z}, 0.35f)) << x << ", " << z;

    engine::GameObject* granny = world.FindByPath("Granny");
    ASSERT_NE(granny, nullptr);
    glm::vec3 g = granny->transform()->position();
    EXPECT_GE(Flat(g, glm::vec3(0.0f)), 6.0f);
    // Two spheres stand in for her body: one covers 0.15 to 0.85 m above her position, the next
    // line's covers 0.95 to 1.65 m. Her own colliders do not count, because Solid skips the root
    // tagged Granny.
    EXPECT_FALSE(Solid(g + glm::vec3(0, 0.5f, 0), 0.35f));
    EXPECT_FALSE(Solid(g + glm::vec3(0, 1.3f, 0), 0.35f));
    EXPECT_TRUE(Walkable(glm::vec3(0.0f), g, 0.3f));
}

TEST_P(LevelsTest, EveryPickUpIsInTheOpenAndReachableOnFoot) {
    auto spots = PickUps();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    EXPECT_GE(spots.size(), 12u); // ten gems, a key, a chest
    for (auto& [name, at] : spots) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Solid(at, 0.2f)) << "inside a solid collider";
        // Gems are collected within about 0.4 m: the walk must end closer than that.
        EXPECT_TRUE(Walkable(glm::vec3(0.0f), at, 0.4f));
    }
}

TEST_P(LevelsTest, HasThrowablesLyingInTheOpenWithinReach) {
    int items = 0, unbreakable = 0, balls = 0;
    // Looks at root objects only, so an item nested under another object is neither checked nor
    // counted towards the totals.
    for (engine::GameObject* root : world.Roots()) {
        auto* item = root->GetComponent<game::Item>();
        if (!item) continue;
        ++items;
        if (!item->ItemPieces) ++unbreakable;
        if (root->CompareTag("Ball")) ++balls;
        glm::vec3 at = root->transform()->position();
        SCOPED_TRACE(root->name);
        // Lying on what is under it, with gravity off: its bottom on that surface.
        float bottom = 1e9f;
        // Takes the lowest point over all colliders on the item's root. An item with none keeps
        // 1e9 and so fails the comparison with the surface.
        for (engine::Collider* c : root->GetComponents<engine::Collider>()) bottom = std::min(bottom, c->bounds().min.y);
        float below = -1;
        // The ray starts at the item's own position and can hit the item itself, so hits under the
        // same root are passed over. The first other hit is taken as the support, which relies on
        // the hits being ordered from near to far. If nothing lies within 2 m, below stays at -1.
        for (const engine::RaycastHit& h : Physics::RaycastAll(at, {0, -1, 0}, 2.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            if (h.collider->transform()->root() != root->transform()) {
                below = h.point.y;
                break;
            }
        EXPECT_NEAR(bottom, below, 0.02f) << "floats or sinks";
        // The sphere spans 0.2 to 0.4 m above the item's bottom, so the surface it rests on is not
        // mistaken for an obstruction.
        EXPECT_FALSE(Solid(glm::vec3(at.x, bottom + 0.3f, at.z), 0.1f)) << "starts inside the level";
        // Allows 1 m instead of the 0.3 m used for rooms, because an item may lie on furniture
        // where the walk can only end beside it. The end must still be at floor level.
        EXPECT_TRUE(Walkable(glm::vec3(0.0f), glm::vec3(at.x, 0, at.z), 1.0f));
    }
    EXPECT_GE(items, 15);
    EXPECT_GE(unbreakable, 1);
    EXPECT_GE(balls, 1); // the outdoor area adds the football
}

// Whatever the cat can stand on and jump from, the boundary is higher: a horizontal line
// from inside to outside meets something solid at every height up to well above it.
TEST_P(LevelsTest, IsClosedAllRoundUpToWellAboveAnyJump) {
    // Probes run from 0.3 m up to about 9 m, along all four sides, stopping 0.5 m short of the
    // corners.
    const float half = GetParam().half;
    for (float h = 0.3f; h <= 9.0f; h += 0.3f)
        for (float along = -half + 0.5f; along <= half - 0.5f; along += 0.9f)
            for (glm::vec3 out : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
                // Turns the outward direction by 90 degrees to run along the wall. With half = 10,
                // out = (1, 0, 0), along = 2 and h = 0.3, side is (0, 0, -1) and the ray starts at
                // (9.4, 0.3, -2). Its 2 m reach to x = 11.4, past the wall at 10.
                glm::vec3 side(out.z, 0, -out.x);
                glm::vec3 from = out * (half - 0.6f) + side * along + glm::vec3(0, h, 0);
                bool blocked = false;
                // All hits are examined, not just the first, because a movable object may stand in
                // front of the wall. Something with a rigid body could be pushed aside and does
                // not count as boundary.
                for (const engine::RaycastHit& hit : Physics::RaycastAll(from, out, 2.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
                    if (!hit.collider->attachedRigidbody()) blocked = true;
                EXPECT_TRUE(blocked) << "open at (" << from.x << ", " << h << ", " << from.z << ") towards " << out.x << ", " << out.z;
            }
    // And a floor under all of it.
    for (float x = -half; x <= half; x += 1.0f)
        for (float z = -half; z <= half; z += 1.0f) EXPECT_TRUE(Solid({x, -0.1f, z}, 0.05f)) << x << ", " << z;
}

// Her wander points: every draw from where she starts can be walked to in full (no table
// tops, no partial paths that leave her standing at an edge until the 35-s fallback).
TEST_P(LevelsTest, GrannysWanderPointsAreAllReachable) {
    world.Frame(0.02f);
    engine::GameObject* granny = world.FindByPath("Granny");
    ASSERT_NE(granny, nullptr);
    auto* g = granny->GetComponent<game::Granny>();
    ASSERT_NE(g, nullptr);
    glm::vec3 from = granny->transform()->position();
    int partial = 0;
    for (int i = 0; i < 300; ++i) {
        // Seeds 1000 to 1299 make each draw repeatable, so a failing point turns up again on the
        // next run.
        engine::Random::InitState(uint32_t(1000 + i));
        g->SetGrannyState(true); // a resume draws a new point
        engine::NavMeshPath path;
        // Counts both kinds of failure: no path at all, and a path that stops short of the
        // destination.
        if (!NavMesh::CalculatePath(from, g->runawayDestination, NavMesh::AllAreas, path) ||
            path.status != engine::NavMeshPathStatus::PathComplete)
            ++partial;
        // Puts her back so that all 300 draws start from the same place, the one the paths are
        // measured from.
        granny->transform()->SetPosition(from);
    }
    EXPECT_EQ(partial, 0);
}

// A broken item leaves no shape behind at its place: only its pieces collide.
TEST_P(LevelsTest, BrokenItemsKeepNoColliderOnTheirRoot) {
    world.Frame(0.02f);
    int broken = 0;
    for (game::Item* item : world.FindObjectsOfType<game::Item>()) {
        // Items without pieces are the unbreakable ones and are left out of both passes.
        if (!item->ItemPieces) continue;
        item->DestroyItem();
        ++broken;
        SCOPED_TRACE(item->gameObject()->name);
        // The colliders may remain on the object as components, but none of them may still be
        // active.
        for (engine::Collider* c : item->gameObject()->GetComponents<engine::Collider>()) EXPECT_FALSE(c->isActiveAndEnabled());
        EXPECT_FALSE(item->ItemPieces->gameObject()->GetComponentsInChildren<engine::Collider>(true).empty()) << "the pieces keep theirs";
    }
    EXPECT_GE(broken, 10);
    // The first pass read the components' own flags. After one more frame the second pass asks the
    // physics queries, where a leftover shape would still answer even if its component were
    // switched off.
    world.Frame(0.02f);
    for (game::Item* item : world.FindObjectsOfType<game::Item>(true)) {
        if (!item->ItemPieces) continue;
        glm::vec3 at = item->transform()->position();
        for (engine::Collider* c : Physics::OverlapSphere(at, 0.05f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            EXPECT_NE(c->gameObject(), item->gameObject()) << "the intact shape is still there";
    }
}

// The cat's jump, the paw, the throw and the meow button sound their clips, each with its pop.
TEST_P(LevelsTest, ControlsSoundTheirClips) {
    // SetUp has already loaded the scene once. It is loaded again after these two values are
    // stored, so that its objects start up with both at 1.
    engine::Prefs::SetInt("FirstOpen", 1);
    engine::Prefs::SetInt("StartCut", 1);
    world.LoadSceneNow(GetParam().scene);
    // One second of game time lets the cat come to rest; the Grounded check below depends on it.
    for (int i = 0; i < 60; ++i) world.Frame(1 / 60.0f);
    auto* audio = world.GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Returns the running total of one-shot plays of a clip since recording began, not the plays
    // since the last call.
    auto count = [&](const char* clip) { return audio->Recording()->Count(engine::AudioCueKind::PlayOneShot, clip); };
    auto* cat = world.FindByPath("Cat")->GetComponent<game::ThirdPersonController>();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->onJump.PersistentCalls().size(), 1u) << "wired in the scene";
    ASSERT_TRUE(cat->Grounded);
    engine::Controls::PressButton("Jump");
    // A few frames let the press be handled while the cat is still rising, as the check for a
    // positive velocity needs.
    for (int i = 0; i < 3; ++i) world.Frame(1 / 60.0f);
    EXPECT_GT(cat->verticalVelocity(), 0) << "jumped";
    EXPECT_EQ(count("cat_jump"), 1);
    const char* controls = "GameManager/Canvas/PlayerControlls/";
    struct { const char* button; const char* clip; } wired[] = {
        {"ActionButtons/Paw", "cat_punch"}, {"ActionButtons/Throw", "item_drop"}, {"MeowButton", "cat_meow"}};
    for (auto& w : wired) {
        SCOPED_TRACE(w.button);
        engine::GameObject* o = world.FindByPath(std::string(controls) + w.button);
        ASSERT_NE(o, nullptr);
        o->SetActive(true); // the throw button shows while an item is held
        // Totals keep growing, so each button is judged by the difference its own press makes.
        int before = count(w.clip);
        o->GetComponent<engine::Button>()->Press();
        EXPECT_EQ(count(w.clip) - before, 1);
    }
}

TEST_P(LevelsTest, EveryMaterialUsedIsDeclared) {
    YAML::Node doc = YAML::LoadFile(std::string(CATGAME_CONTENT_DIR) + "/materials.yaml");
    std::set<std::string> declared;
    for (auto m : doc["materials"]) declared.insert(m["name"].as<std::string>());
    // Walks the whole object tree with an explicit stack: each object taken off pushes its
    // children. The active flag is not tested, so an object that is switched off is checked like
    // the others.
    std::vector<engine::GameObject*> todo;
    for (auto& r : world.ActiveScene()->Roots()) todo.push_back(r.get());
    int renderers = 0;
    while (!todo.empty()) {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        for (auto& c : o->Children()) todo.push_back(c.get());
        auto* r = o->GetComponent<engine::Renderer>();
        if (!r) continue;
        ++renderers;
        for (auto& m : r->materials) EXPECT_TRUE(declared.count(m)) << o->Path() << " uses undeclared material " << m;
    }
    // Keeps the test from passing on a nearly empty scene, where no material would be looked up.
    EXPECT_GT(renderers, 100) << "the level looks unfurnished";
}

// The suffix comes from the resource folder because GoogleTest names allow no spaces, which the
// scene names contain. Every folder must be longer than the six letters of "Levels", and no two
// levels may share one.
INSTANTIATE_TEST_SUITE_P(Content, LevelsTest, ::testing::ValuesIn(kLevels), [](const auto& info) {
    std::string name = info.param.resources;
    return name.substr(6); // "LevelsHome" -> "Home"
});

} // namespace
