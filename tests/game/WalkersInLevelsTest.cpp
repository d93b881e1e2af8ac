// The walkers of the three gameplay levels as shipped: over two minutes of play each keeps
// moving (furniture holds none for long) and no two agents ever stand inside each other.
#include <gtest/gtest.h>

#include "ShippedContent.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameModule.h"
#include "game/core/PrefKeys.h"

namespace {

// One level under test: the scene to load and the object paths, as FindByPath takes them, of the
// walkers whose travel is measured.
struct Level {
    const char* scene;
    std::vector<const char*> walkers;
};

class WalkersInLevels : public ::testing::TestWithParam<Level> {
protected:
    // The random state is fixed before the scene loads, so whatever draws from it while loading
    // starts from the same seed on each run.
    void SetUp() override {
        gametest::UseShippedContent(true);
        engine::Application::Reset();
        engine::Random::InitState(5);
        engine::AddEngineSystems(world);
        world.LoadSceneNow(GetParam().scene);
    }
    void TearDown() override {
        engine::Application::Reset();
        engine::Project::Reset();
    }
    engine::World world;
};

// Positions are sampled once per simulated second, while agent spacing is checked after every
// frame, since a brief overlap could fall between two samples. Both results are judged after the
// run, from the tracks and from the single smallest gap.
TEST_P(WalkersInLevels, KeepMovingAndNeverOverlap) {
    constexpr float kStep = 1 / 30.0f;
    constexpr int kSeconds = 120;
    constexpr int kWindow = 45; // a 35 s redraw and a 6 s pause fit in it
    const auto& names = GetParam().walkers;
    std::vector<std::vector<glm::vec3>> track(names.size());
    float closest = 1e9f;
    // The bound is inclusive: 121 samples enclose 120 one-second intervals, which the windows
    // below need for their last s + 1.
    for (int s = 0; s <= kSeconds; ++s) {
        for (size_t i = 0; i < names.size(); ++i) {
            engine::GameObject* o = world.FindByPath(names[i]);
            ASSERT_NE(o, nullptr) << names[i];
            glm::vec3 p = o->transform()->position();
            ASSERT_TRUE(engine::IsFinite(p)) << names[i];
            track[i].push_back(p);
        }
        for (int f = 0; f < 30; ++f) {
            world.Frame(kStep);
            std::vector<engine::NavMeshAgent*> agents;
            // The list is rebuilt each frame because agents can go away or leave the mesh during
            // play.
            for (const auto& a : engine::NavMeshSystem::Current()->Agents())
                if (a && a->isOnNavMesh()) agents.push_back(a.Get());
            for (size_t i = 0; i < agents.size(); ++i)
                for (size_t j = i + 1; j < agents.size(); ++j) {
                    glm::vec3 d = agents[i]->transform()->position() - agents[j]->transform()->position();
                    // Agents more than one unit apart in height cannot collide, so their flat
                    // distance is ignored.
                    if (std::abs(d.y) > 1) continue;
                    // Negative when the two circles overlap: radii of 0.5 and a distance of 0.96
                    // give -0.04, still inside the 0.05 tolerance.
                    float gap = glm::length(glm::vec2(d.x, d.z)) - agents[i]->radius - agents[j]->radius;
                    closest = std::min(closest, gap);
                }
        }
    }
    EXPECT_GT(closest, -0.05f) << "two agents stood inside each other";
    for (size_t i = 0; i < names.size(); ++i)
        for (int start = 0; start + kWindow <= kSeconds; start += 5) {
            float walked = 0;
            // Path length is summed rather than start-to-end distance, so a walker that returns to
            // its starting point still counts as moving.
            for (int s = start; s < start + kWindow; ++s) walked += glm::distance(track[i][s], track[i][s + 1]);
            EXPECT_GT(walked, 1.0f) << names[i] << " stood still from " << start << " s for " << kWindow << " s";
        }
}

const Level kLevels[] = {
    {"Cat Main GamePlay", {"Granny", "Baby"}},
    {"Cat Main GamePlay_OfficeEnv", {"Granny", "Runner 1", "Runner 2"}},
    {"Cat Main GamePlay_OutdoorEnv", {"Granny", "Runner 1", "Runner 2"}},
};

INSTANTIATE_TEST_SUITE_P(Content, WalkersInLevels, ::testing::ValuesIn(kLevels), [](const auto& info) {
    std::string s = info.param.scene;
    // Test names may not contain spaces, so the part between the underscore and the trailing Env
    // is used: "Cat Main GamePlay_OfficeEnv" has 27 characters with the underscore at 17, and 27 -
    // 17 - 4 leaves the 6 of "Office".
    return s == "Cat Main GamePlay" ? std::string("Home") : s.substr(s.find('_') + 1, s.size() - s.find('_') - 4);
});

} // namespace
