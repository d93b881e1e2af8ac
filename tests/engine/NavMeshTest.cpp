#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A 10 x 10 m floor with a 2 x 6 m pillar in the middle (x in [-1, 1], z in [-3, 3]).
class NavRoom : public ::testing::Test {
protected:
    virtual const char* Fixture() const { return CATGAME_TEST_FIXTURES "/nav/room.yaml"; }
    void SetUp() override {
        Project::Reset();
        RegisterEngineTypes(TypeRegistry::Get());
        AddNavSystems(world);
        world.LoadSceneFile(Fixture());
        nav = world.GetSystem<NavMeshSystem>();
    }
    void TearDown() override { Project::Reset(); }

    NavMeshAgent* MakeAgent(const glm::vec3& at) {
        GameObject* o = world.CreateObject("Agent");
        o->transform()->SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Runs frames until the agent stops moving or the time is up; returns false if any
    // frame put the agent inside the pillar or made its transform non-finite.
    bool Walk(NavMeshAgent* a, float seconds) {
        bool ok = true;
        for (int i = 0; i < int(seconds * 60); ++i) {
            world.Frame(1 / 60.f);
            glm::vec3 p = a->transform()->position();
            if (!IsFinite(p)) ok = false;
            if (std::abs(p.x) < 1.0f && std::abs(p.z) < 3.0f) ok = false;
        }
        return ok;
    }

    World world;
    NavMeshSystem* nav = nullptr;
};

} // namespace

TEST_F(NavRoom, SamplePositionFindsTheFloorAndFailsCleanly) {
    ASSERT_NE(nav->Data(), nullptr);
    struct Case {
        const char* what;
        glm::vec3 point;
        float maxDistance;
        bool found;
        glm::vec3 expect;
    };
    const Case cases[] = {
        {"just above the floor", {-4, 0.5f, 2}, 1.0f, true, {-4, 0, 2}},
        {"below the floor", {4, -0.3f, -2}, 1.0f, true, {4, 0, -2}},
        {"under a crate that is not static", {3, 0, 3}, 0.1f, true, {3, 0, 3}},
        {"far above", {0, 50, 0}, 2.0f, false, {}},
        {"outside the room", {40, 0, 40}, 5.0f, false, {}},
        // The pillar is not walkable and the floor around it is eroded by the agent radius.
        {"on top of the pillar", {0, 1.0f, 0}, 0.8f, false, {}},
        {"hugging the pillar", {1.05f, 0, 0}, 0.1f, false, {}},
        {"NaN point", {kNaN, 0, 0}, 1.0f, false, {}},
        {"NaN distance", {-4, 0, 2}, kNaN, false, {}},
        {"negative distance", {-4, 0, 2}, -1.0f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = NavMesh::SamplePosition(c.point, c.maxDistance, NavMesh::AllAreas);
        NavMeshHit hit;
        bool ok = NavMesh::SamplePosition(c.point, hit, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.found);
        ASSERT_EQ(ok, c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_TRUE(IsFinite(*p));
        EXPECT_NEAR(p->x, c.expect.x, 0.05f);
        EXPECT_NEAR(p->y, c.expect.y, 0.1f);
        EXPECT_NEAR(p->z, c.expect.z, 0.05f);
        EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
    }
    // The erosion keeps exactly the agent radius from the pillar.
    auto edge = NavMesh::SamplePosition({1.05f, 0, 0}, 1.0f);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->x, 1.3f, 0.11f);
    // An area mask without the walkable area finds nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({-4, 0, 2}, 1.0f, 1 << 5));
}

TEST_F(NavRoom, CalculatePathGoesAroundThePillar) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    EXPECT_GT(length, 8.0f + 2.0f); // a straight line would cross the pillar
    EXPECT_NEAR(path.corners.back().x, 4.0f, 0.05f);
    EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, 0}, {60, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
}

// A world with only the navigation systems, on a scene of the nav fixtures.
static void LoadNavScene(World& world, const char* file) {
    Project::Reset();
    RegisterEngineTypes(TypeRegistry::Get());
    AddNavSystems(world);
    world.LoadSceneFile(std::string(CATGAME_TEST_FIXTURES "/nav/") + file);
}

TEST(NavMeshBake, NoStaticGeometryMeansNoMeshAndQueriesFail) {
    World world;
    LoadNavScene(world, "empty.yaml");
    auto* nav = world.GetSystem<NavMeshSystem>();
    EXPECT_EQ(nav->Data(), nullptr);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10.0f));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
    auto* agent = world.CreateObject("Agent")->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    world.Frame(1 / 60.f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));

    // Marking the crate static and baking again gives a mesh; the agent finds it.
    world.FindByPath("Crate")->isStatic = true;
    nav->Rebake();
    ASSERT_NE(nav->Data(), nullptr);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.2f, 0}, 0.5f));
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST(NavMeshBake, BadSettingsAreReportedWithFileAndLineAndKeepDefaults) {
    Project::Reset();
    RegisterEngineTypes(TypeRegistry::Get());
    World world;
    AddNavSystems(world);
    LogCapture log;
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/bad-settings.yaml");
    auto* nav = world.GetSystem<NavMeshSystem>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad-settings.yaml:3: navAgentRadius must be a number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad-settings.yaml:4: navAgentSlope = 120 is out of range"));
    EXPECT_FLOAT_EQ(nav->Settings().agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(nav->Settings().agentSlope, 45.0f);
    EXPECT_NE(nav->Data(), nullptr); // the bake still happens with the defaults
}

TEST(NavMeshBake, SourceGeometrySkipsInactiveAndBadTriangles) {
    World world;
    GameObject* level = world.CreateObject("Level");
    level->isStatic = true;
    auto* box = world.CreateObject("Box", level->transform())->AddComponent<NavMeshBox>();
    box->size = {2, 2, 2};
    GameObject* hidden = world.CreateObject("Hidden", level->transform());
    hidden->AddComponent<NavMeshBox>();
    hidden->SetActive(false);
    NavGeometry g = NavMeshSource::Collect(world);
    EXPECT_EQ(g.TriangleCount(), 12);
    EXPECT_EQ(g.boundsMin, glm::vec3(-1));
    EXPECT_EQ(g.boundsMax, glm::vec3(1));
    // Every face wound outwards: the top two triangles face up, the bottom two down.
    int up = 0, down = 0;
    for (int i = 0; i < g.TriangleCount(); ++i) {
        glm::vec3 a = g.verts[size_t(g.tris[size_t(i) * 3])], b = g.verts[size_t(g.tris[size_t(i) * 3 + 1])],
                  c = g.verts[size_t(g.tris[size_t(i) * 3 + 2])];
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        glm::vec3 mid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, mid), 0) << "triangle " << i << " faces inwards";
        up += n.y > 0.99f;
        down += n.y < -0.99f;
    }
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 2);

    struct BadSource : Component, INavGeometrySource {
        void CollectNavTriangles(std::vector<glm::vec3>& v, std::vector<int>& t) const override {
            v.push_back({0, 0, 0});
            v.push_back({1, 0, 0});
            v.push_back({kNaN, 0, 0});
            t.insert(t.end(), {0, 1, 2, 0, 1, 7, 0, 1, -1});
        }
    };
    world.CreateObject("Bad", level->transform())->AddComponent<BadSource>();
    LogCapture log;
    g = NavMeshSource::Collect(world);
    EXPECT_EQ(g.TriangleCount(), 12);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Level/Bad"));
}

TEST_F(NavRoom, AgentWalksAroundThePillarAndArrives) {
    auto* agent = MakeAgent({-4, 0, 0});
    world.Frame(1 / 60.f);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(agent->remainingDistance(), 10.0f);

    // On its first leg the agent moves at its speed and faces where it goes.
    ASSERT_TRUE(Walk(agent, 1.0f));
    glm::vec3 v = agent->velocity();
    EXPECT_NEAR(glm::length(v), agent->speed, 0.05f);
    EXPECT_GT(glm::dot(agent->transform()->forward(), Normalize(glm::vec3(v.x, 0, v.z))), 0.9f);

    ASSERT_TRUE(Walk(agent, 8.0f));
    glm::vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 4.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, 0.02f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
}

TEST_F(NavRoom, AgentStopsWithinStoppingDistanceAndHonoursIsStopped) {
    auto* agent = MakeAgent({-4, 0, 0});
    agent->stoppingDistance = 1.0f;
    agent->baseOffset = 0.5f;
    world.Frame(1 / 60.f);
    EXPECT_NEAR(agent->transform()->position().y, 0.5f, 0.1f);
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));

    ASSERT_TRUE(Walk(agent, 1.0f));
    agent->SetStopped(true);
    ASSERT_TRUE(Walk(agent, 1.0f)); // enough to brake from full speed
    glm::vec3 held = agent->transform()->position();
    float remaining = agent->remainingDistance();
    ASSERT_TRUE(Walk(agent, 1.0f));
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    EXPECT_FLOAT_EQ(agent->remainingDistance(), remaining);

    agent->SetStopped(false);
    ASSERT_TRUE(Walk(agent, 8.0f));
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 0.01f);
    EXPECT_GE(agent->remainingDistance(), agent->stoppingDistance - 0.05f);
    glm::vec3 p = agent->transform()->position();
    EXPECT_NEAR(glm::distance(glm::vec3(p.x, 0, p.z), glm::vec3(4, 0, 0)), 1.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.5f, 0.1f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
}

TEST_F(NavRoom, DisabledAgentIgnoresCallsAndEnablingSnapsToTheMeshAtItsTransform) {
    auto* agent = MakeAgent({-4, 0, 0});
    world.Frame(1 / 60.f);
    agent->SetEnabled(false);

    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({4, 0, 0}));
    EXPECT_FALSE(agent->Warp({2, 0, 2}));
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    // A tween moves it while disabled; frames leave it alone.
    agent->transform()->SetPosition({2.5f, 0.7f, 2.0f});
    world.Frame(1 / 60.f);
    EXPECT_EQ(agent->transform()->position(), glm::vec3(2.5f, 0.7f, 2.0f));
    int warnings = 0;
    for (auto& l : log.Lines()) {
        EXPECT_NE(l.level, LogLevel::Error) << l.text;
        warnings += l.level == LogLevel::Warning;
    }
    EXPECT_LE(warnings, 1);

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    glm::vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 2.5f, 0.05f);
    EXPECT_NEAR(p.z, 2.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
    // And it walks from there, not from where it was disabled.
    ASSERT_TRUE(agent->SetDestination({2.5f, 0, -2.0f}));
    EXPECT_NEAR(agent->remainingDistance(), 4.0f, 0.1f);
}

TEST_F(NavRoom, CodeMovesWarpAndBadInputKeepTheAgentConsistent) {
    auto* agent = MakeAgent({-4, 0, -4});
    world.Frame(1 / 60.f);
    ASSERT_TRUE(agent->SetDestination({-4, 0, 4}));
    ASSERT_TRUE(Walk(agent, 0.5f));

    // A teleport by other code: the agent replans from the new place.
    agent->transform()->SetPosition({4, 0, -4});
    ASSERT_TRUE(Walk(agent, 0.1f));
    glm::vec3 p = agent->transform()->position();
    EXPECT_GT(p.x, 3.5f);
    EXPECT_GT(agent->remainingDistance(), 8.0f);

    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({kNaN, 0, 0}));
    EXPECT_FALSE(agent->SetDestination({40, 0, 40})); // off the mesh
    EXPECT_FALSE(agent->Warp({0, kNaN, 0}));
    EXPECT_TRUE(IsFinite(agent->transform()->position()));
    EXPECT_NEAR(agent->destination().z, 4.0f, 0.05f); // the refused calls kept the old destination

    ASSERT_TRUE(agent->Warp({-4, 0, 4}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().x, -4.0f, 0.05f);
    ASSERT_TRUE(Walk(agent, 0.2f));
    EXPECT_NEAR(agent->transform()->position().x, -4.0f, 0.05f);

    // Destroying an agent mid-walk leaves the system iterating safely.
    ASSERT_TRUE(agent->SetDestination({4, 0, 4}));
    world.Destroy(agent->gameObject());
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
}

// A table top is baked as an island nobody can walk onto: the reachable sample never picks
// it for someone on the floor, and finds the floor beside it instead.
TEST(NavMeshReachable, SamplesOnlyWhatTheStartCanWalkTo) {
    World world;
    LoadNavScene(world, "empty.yaml");
    auto box = [&](const char* name, glm::vec3 at, glm::vec3 size) {
        GameObject* o = world.CreateObject(name);
        o->isStatic = true;
        o->transform()->SetPosition(at);
        o->AddComponent<NavMeshBox>()->size = size;
    };
    box("Floor", {0, -0.1f, 0}, {12, 0.2f, 12});
    box("Table", {3, 0.4f, 3}, {3, 0.8f, 3});
    auto* nav = world.GetSystem<NavMeshSystem>();
    nav->Rebake();
    ASSERT_NE(nav->Data(), nullptr);
    const glm::vec3 top(3, 0.8f, 3);
    auto island = NavMesh::SamplePosition(top, 0.5f);
    ASSERT_TRUE(island) << "the table top is baked";
    EXPECT_NEAR(island->y, 0.8f, 0.1f);
    NavMeshPath path;
    NavMesh::CalculatePath({-4, 0, -4}, *island, NavMesh::AllAreas, path);
    EXPECT_NE(path.status, NavMeshPathStatus::PathComplete) << "and cannot be walked onto";

    auto floor = NavMesh::SampleReachablePosition({-4, 0, -4}, top, 3.0f);
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->y, 0.0f, 0.1f);
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -4}, *floor, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // From the top, only the top is reachable.
    auto onTop = NavMesh::SampleReachablePosition(*island, {3, 0, -4}, 20.0f);
    ASSERT_TRUE(onTop);
    EXPECT_NEAR(onTop->y, 0.8f, 0.1f);
    // Out of reach of anything, a bad point or no start on the mesh: nothing.
    EXPECT_FALSE(NavMesh::SampleReachablePosition({-4, 0, -4}, top, 0.3f));
    EXPECT_FALSE(NavMesh::SampleReachablePosition({-4, 0, -4}, {kNaN, 0, 0}, 3.0f));
    EXPECT_FALSE(NavMesh::SampleReachablePosition({40, 0, 40}, {0, 0, 0}, 3.0f));
}

// ---- agents among agents ----

namespace {
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
} // namespace

TEST_F(NavRoom, AgentsMeetingHeadOnPassWithoutOverlapping) {
    // Along the open strip north of the pillar, each toward where the other starts.
    struct Case {
        const char* what;
        float offset; // sideways start offset of the second walker
    } cases[] = {{"exactly head-on", 0.0f}, {"slightly off line", 0.15f}};
    for (const Case& c : cases) {
        NavMeshAgent* a = MakeAgent({-4, 0, 4});
        NavMeshAgent* b = MakeAgent({4, 0, 4 + c.offset});
        world.Frame(1 / 60.f);
        ASSERT_TRUE(a->SetDestination({4, 0, 4}));
        ASSERT_TRUE(b->SetDestination({-4, 0, 4}));
        float closest = 1e9f;
        for (int i = 0; i < 60 * 12; ++i) {
            world.Frame(1 / 60.f);
            closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
            ASSERT_TRUE(IsFinite(a->transform()->position()) && IsFinite(b->transform()->position()));
        }
        EXPECT_GE(closest, a->radius + b->radius - 0.02f) << c.what;
        EXPECT_LT(Flat(a->transform()->position(), {4, 0, 4}), 0.3f) << c.what << ": the first arrives";
        EXPECT_LT(Flat(b->transform()->position(), {-4, 0, 4}), 0.3f) << c.what << ": the second arrives";
        world.Destroy(a->gameObject());
        world.Destroy(b->gameObject());
        world.Frame(1 / 60.f);
    }
}

// Two rooms and a door between them that only one agent at a time fits through.
class NavDoor : public NavRoom {
protected:
    const char* Fixture() const override { return CATGAME_TEST_FIXTURES "/nav/door.yaml"; }
};

TEST_F(NavDoor, InADoorForOneTheLessImportantAgentGivesWay) {
    auto make = [&](const glm::vec3& at, int priority) {
        NavMeshAgent* a = MakeAgent(at);
        a->speed = 1.0f;
        a->avoidancePriority = priority;
        return a;
    };
    // Each heads for the other's room through the door, and they meet in it.
    NavMeshAgent* granny = make({-2, 0, 0.3f}, 40);
    NavMeshAgent* baby = make({2, 0, -0.3f}, 50);
    world.Frame(1 / 60.f);
    ASSERT_TRUE(granny->SetDestination({4, 0, 1}));
    ASSERT_TRUE(baby->SetDestination({-4, 0, -1}));
    float grannyIn = -1, babyIn = -1;
    for (int i = 0; i < 60 * 20 && (grannyIn < 0 || babyIn < 0); ++i) {
        world.Frame(1 / 60.f);
        ASSERT_TRUE(IsFinite(granny->transform()->position()) && IsFinite(baby->transform()->position()));
        if (grannyIn < 0 && Flat(granny->transform()->position(), {4, 0, 1}) < 0.3f) grannyIn = float(i) / 60;
        if (babyIn < 0 && Flat(baby->transform()->position(), {-4, 0, -1}) < 0.3f) babyIn = float(i) / 60;
    }
    EXPECT_GE(grannyIn, 0) << "the important one gets through";
    EXPECT_GE(babyIn, 0) << "the other follows once the door is free";
    EXPECT_LT(grannyIn, babyIn < 0 ? 1e9f : babyIn + 5) << "she did not wait for the baby";
}

TEST_F(NavRoom, WalkerGoesAroundAnAgentStandingInItsWayAndItsMoveStaysItsOwn) {
    NavMeshAgent* standing = MakeAgent({0, 0, 4});
    NavMeshAgent* walker = MakeAgent({-4, 0, 4});
    world.Frame(1 / 60.f);
    ASSERT_TRUE(walker->SetDestination({4, 0, 4}));
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        world.Frame(1 / 60.f);
        closest = std::min(closest, Flat(walker->transform()->position(), standing->transform()->position()));
    }
    EXPECT_GE(closest, walker->radius + standing->radius - 0.02f);
    EXPECT_LT(Flat(walker->transform()->position(), {4, 0, 4}), 0.3f);
    // The transform stays the truth: a teleport onto the other agent is taken, then they part.
    walker->transform()->SetPosition(standing->transform()->position() + glm::vec3(0.1f, 0, 0));
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    EXPECT_LT(Flat(walker->transform()->position(), standing->transform()->position()), 1.0f) << "taken where put";
    for (int i = 0; i < 30; ++i) world.Frame(1 / 60.f);
    EXPECT_GE(Flat(walker->transform()->position(), standing->transform()->position()),
              walker->radius + standing->radius - 0.02f);
}

// ---- the bake cache ----
namespace {

namespace fs = std::filesystem;

// A floor with a pillar; `pillarX` moves the pillar (other geometry).
NavGeometry Room(float pillarX = 0) {
    NavGeometry g;
    AppendBoxTriangles(glm::mat4(1), {0, -0.5f, 0}, {10, 1, 10}, g.verts, g.tris);
    AppendBoxTriangles(glm::mat4(1), {pillarX, 1, 0}, {2, 2, 6}, g.verts, g.tris);
    g.walkable.assign(g.tris.size() / 3, 1);
    g.boundsMin = glm::vec3(1e9f);
    g.boundsMax = glm::vec3(-1e9f);
    for (auto& v : g.verts) g.boundsMin = glm::min(g.boundsMin, v), g.boundsMax = glm::max(g.boundsMax, v);
    return g;
}

std::vector<glm::vec3> Around(const NavMeshData& m) { return m.Path({-4, 0, 0}, {4, 0, 0}, NavMesh::AllAreas).corners; }

struct CacheDir {
    static inline int counter = 0;
    fs::path dir = fs::temp_directory_path() / ("navcache-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    CacheDir() {
        fs::remove_all(dir);
        NavMeshData::SetCacheDirectory(dir.string());
    }
    ~CacheDir() {
        NavMeshData::SetCacheDirectory("");
        fs::remove_all(dir);
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
        return out;
    }
};

} // namespace

TEST(NavMeshCache, ARepeatBakeIsTheSameMeshAndOtherGeometryOrSettingsMiss) {
    CacheDir cache;
    NavMeshBuildSettings s;
    int bakes = NavMeshData::Bakes();
    auto first = NavMeshData::Build(Room(), s);
    ASSERT_TRUE(first);
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 1);
    ASSERT_EQ(cache.Files().size(), 1u);

    // From memory, then from the file alone (as the next run sees it).
    auto again = NavMeshData::Build(Room(), s);
    NavMeshData::SetCacheDirectory(cache.dir.string());
    auto fromFile = NavMeshData::Build(Room(), s);
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 1);
    for (auto* m : {again.get(), fromFile.get()}) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->PolygonCount(), first->PolygonCount());
        EXPECT_EQ(Around(*m), Around(*first));
    }

    // Moved geometry and each setting bake anew, beside the first file.
    EXPECT_TRUE(NavMeshData::Build(Room(0.5f), s));
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 2);
    struct Change {
        const char* name;
        float NavMeshBuildSettings::*field;
    } changes[] = {{"radius", &NavMeshBuildSettings::agentRadius}, {"height", &NavMeshBuildSettings::agentHeight},
                   {"climb", &NavMeshBuildSettings::agentClimb},   {"slope", &NavMeshBuildSettings::agentSlope},
                   {"cell", &NavMeshBuildSettings::cellSize}};
    int expected = bakes + 2;
    for (auto& c : changes) {
        SCOPED_TRACE(c.name);
        NavMeshBuildSettings other = s;
        other.*c.field *= 1.1f;
        EXPECT_TRUE(NavMeshData::Build(Room(), other));
        EXPECT_EQ(NavMeshData::Bakes(), ++expected);
    }
    EXPECT_EQ(cache.Files().size(), 7u);
}

TEST(NavMeshCache, ADamagedFileIsReportedAndBakedAgain) {
    NavMeshBuildSettings s;
    struct Damage {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* message;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "shorter than its header"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 10); }, "sizes do not match"},
        {"one byte flipped", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, "checksum mismatch"},
        {"other magic", [](std::string& b) { b[0] = 'X'; }, "not a navigation cache"},
        {"longer", [](std::string& b) { b += "junk"; }, "sizes do not match"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CacheDir cache;
        auto good = NavMeshData::Build(Room(), s);
        ASSERT_TRUE(good);
        ASSERT_EQ(cache.Files().size(), 1u);
        fs::path file = cache.Files()[0];
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(file.string(), bytes));
        c.spoil(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        NavMeshData::SetCacheDirectory(cache.dir.string()); // forget the memory copy
        int bakes = NavMeshData::Bakes();
        LogCapture log;
        auto rebuilt = NavMeshData::Build(Room(), s);
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(NavMeshData::Bakes(), bakes + 1) << "a damaged file is never trusted";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + ": navigation cache file is damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.message));
        EXPECT_EQ(Around(*rebuilt), Around(*good));
        // The bake wrote a good file again: the next run reads it.
        NavMeshData::SetCacheDirectory(cache.dir.string());
        EXPECT_TRUE(NavMeshData::Build(Room(), s));
        EXPECT_EQ(NavMeshData::Bakes(), bakes + 1);
    }
    // A folder under the file's name (once an exception out of the stream): baked, reported twice.
    CacheDir cache;
    ASSERT_TRUE(NavMeshData::Build(Room(), s));
    ASSERT_EQ(cache.Files().size(), 1u);
    fs::path file = cache.Files()[0];
    fs::remove(file);
    fs::create_directories(file / "in the way");
    NavMeshData::SetCacheDirectory(cache.dir.string());
    LogCapture log;
    EXPECT_TRUE(NavMeshData::Build(Room(), s));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + ": navigation cache file is damaged (unreadable or not a file)"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + ": cannot write the navigation cache"));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

namespace {
// Every file of a folder with its bytes, to see that nothing in it was written.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) ReadWholeFile(e.path().string(), out[e.path().filename().string()]);
    return out;
}
} // namespace

// The build's bakes: a second folder read after the data directory's and never written.
TEST(NavMeshCache, TheReadOnlyFolderIsReadAfterTheWritableOneAndNeverWritten) {
    NavMeshBuildSettings s;
    CacheDir built, data;
    NavMeshData::SetCacheDirectory(built.dir.string());
    auto good = NavMeshData::Build(Room(), s);
    ASSERT_TRUE(good);
    ASSERT_EQ(built.Files().size(), 1u);
    fs::path builtFile = built.Files()[0];
    fs::path dataFile = data.dir / builtFile.filename();
    auto spoil = [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "not a mesh"; };
    auto start = [&] { NavMeshData::SetCacheDirectory(data.dir.string(), built.dir.string()); };

    // Found there: no bake, and nothing copied or written anywhere.
    auto before = Snapshot(built.dir);
    start();
    int bakes = NavMeshData::Bakes();
    auto read = NavMeshData::Build(Room(), s);
    ASSERT_TRUE(read);
    EXPECT_EQ(Around(*read), Around(*good));
    EXPECT_EQ(NavMeshData::Bakes(), bakes);
    EXPECT_FALSE(fs::exists(data.dir));

    // Other geometry misses both: baked and kept in the writable folder only.
    EXPECT_TRUE(NavMeshData::Build(Room(0.5f), s));
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 1);
    EXPECT_EQ(data.Files().size(), 1u);
    EXPECT_EQ(Snapshot(built.dir), before);

    // A damaged writable file is mended from the read-only one, without a bake.
    fs::create_directories(data.dir);
    spoil(dataFile);
    start();
    {
        LogCapture log;
        EXPECT_TRUE(NavMeshData::Build(Room(), s));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, dataFile.string() + ": navigation cache file is damaged"));
    }
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 1);
    EXPECT_EQ(Snapshot(data.dir)[dataFile.filename().string()], before[builtFile.filename().string()]);

    // The writable folder answers first: a damaged read-only file is not even read then.
    spoil(builtFile);
    before = Snapshot(built.dir);
    start();
    {
        LogCapture log;
        EXPECT_TRUE(NavMeshData::Build(Room(), s));
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "damaged"));
    }
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 1);

    // Damaged there and absent here: reported, baked, written here; the read-only file stays as it was.
    fs::remove(dataFile);
    start();
    {
        LogCapture log;
        auto rebuilt = NavMeshData::Build(Room(), s);
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(Around(*rebuilt), Around(*good));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, builtFile.string() + ": navigation cache file is damaged"));
    }
    EXPECT_EQ(NavMeshData::Bakes(), bakes + 2);
    EXPECT_TRUE(fs::exists(dataFile));
    EXPECT_EQ(Snapshot(built.dir), before);
}

namespace {
// Background bakes on for one test; the suite's other worlds bake on the spot.
struct BackgroundBakes {
    BackgroundBakes() { NavMeshSystem::SetBackgroundBakes(true); }
    ~BackgroundBakes() { NavMeshSystem::SetBackgroundBakes(false); }
};

// Frames until the bake is swapped in (a bound so a bake that never ends fails, not hangs).
void FramesUntilBaked(World& world, NavMeshSystem& nav) {
    for (int i = 0; i < 10000 && nav.Baking(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Frame(1 / 60.f);
    }
    ASSERT_FALSE(nav.Baking());
}
} // namespace

TEST(NavMeshBackgroundBake, TheSceneRunsWithoutAMeshUntilTheBakeIsSwappedInAtAFrameStart) {
    Project::Reset();
    RegisterEngineTypes(TypeRegistry::Get());
    NavGeometry room;
    {
        World w; // no nav system: the room's geometry only
        w.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/room.yaml");
        room = NavMeshSource::Collect(w);
    }
    NavMeshData::SetCacheDirectory("");
    auto spot = NavMeshData::Build(room, NavMeshBuildSettings{}); // baked on the spot, for comparison
    CacheDir cache; // empty, and memory forgotten: the room misses
    BackgroundBakes on;
    {
        World world;
        AddNavSystems(world);
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/room.yaml");
        auto* nav = world.GetSystem<NavMeshSystem>();
        GameObject* o = world.CreateObject("Agent");
        o->transform()->SetPosition({-4, 0, 0});
        auto* agent = o->AddComponent<NavMeshAgent>();
        ASSERT_TRUE(nav->Baking());
        EXPECT_EQ(nav->Data(), nullptr);
        EXPECT_FALSE(NavMesh::SamplePosition({-4, 0, 0}, 1.0f));
        EXPECT_FALSE(agent->isOnNavMesh());
        EXPECT_FALSE(agent->SetDestination({4, 0, 0}));

        FramesUntilBaked(world, *nav);
        ASSERT_TRUE(nav->Data());
        ASSERT_TRUE(spot);
        EXPECT_EQ(nav->Data()->PolygonCount(), spot->PolygonCount());
        EXPECT_EQ(Around(*nav->Data()), Around(*spot));
        EXPECT_TRUE(agent->isOnNavMesh()) << "agents are placed when the mesh arrives";
        EXPECT_TRUE(agent->SetDestination({4, 0, 0}));
        EXPECT_EQ(cache.Files().size(), 1u) << "the worker's mesh is kept for the next load";

        // Loaded again from the cache: no bake, the mesh at once.
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/room.yaml");
        EXPECT_FALSE(nav->Baking());
        EXPECT_TRUE(nav->Data());
    }
    {
        // A bake made stale by the next load is never swapped in; a world closed mid-bake waits for it.
        NavMeshData::SetCacheDirectory("");
        World world;
        AddNavSystems(world);
        auto* nav = world.GetSystem<NavMeshSystem>();
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/room.yaml");
        ASSERT_TRUE(nav->Baking());
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/empty.yaml");
        EXPECT_FALSE(nav->Baking());
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Frame(1 / 60.f);
        }
        EXPECT_EQ(nav->Data(), nullptr);
        NavMeshData::SetCacheDirectory("");
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/room.yaml");
        EXPECT_TRUE(nav->Baking());
    }
    Project::Reset();
}
