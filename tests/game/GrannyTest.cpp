/*
 * Checks the granny's behaviour in a running world: when she starts, how hits lead to a chase,
 * where a chase ends, how she picks wander points and what a suspension keeps. Load stores the
 * GameTut pref, loads the scene and runs one frame, so a test begins after her first step. Timed
 * rules are tested by running to just before and just after the expected moment, and distance
 * rules by placing the cat on either side of the limit. The distance tests go through FrozenChase,
 * which starts a real chase and then pins her at the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/GameModule.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"

namespace {

constexpr float kStep = 1 / 60.f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The real granny prefab on a small baked floor (tests/fixtures/granny/granny.yaml).
class GrannyTest : public ::testing::Test {
protected:
    // Prefs, the type registry, the project and the random state are process-wide, so they are set
    // again here before each test. The engine systems go into the world before a scene is loaded.
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        game::RegisterGameTypes(engine::TypeRegistry::Get());
        engine::Project::Load(CATGAME_TEST_FIXTURES "/../../content");
        engine::Prefab::ClearCache();
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(game::keys::FirstOpen, 1); // the onboarding does not start her
        engine::Handheld::ResetVibrationCount();
        // A fixed seed makes draws from engine::Random repeat from run to run, so a failure can be
        // reproduced.
        engine::Random::InitState(1234);
        engine::AddEngineSystems(world);
    }
    void TearDown() override { engine::Project::Reset(); }

    // The pref has to be stored before the scene loads, because it decides whether she starts at
    // once. Table tests call this once per case, which reloads the scene; take the returned
    // reference again each time.
    game::Granny& Load(int gameTut = 1) {
        engine::Prefs::SetInt(game::keys::GameTut, gameTut);
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/granny/granny.yaml");
        world.Frame(kStep);
        return G();
    }
    game::Granny& G() { return *Obj("Granny")->GetComponent<game::Granny>(); }
    game::GameManager& Gm() { return *Obj("GameManager")->GetComponent<game::GameManager>(); }
    engine::NavMeshAgent& Agent() { return *Obj("Granny")->GetComponent<engine::NavMeshAgent>(); }
    engine::Animator& Anim() { return *Obj("Granny")->GetComponent<engine::Animator>(); }
    // Must find inactive objects too, since Shown asks about hidden ones and one test reads the
    // granny's position while she is switched off.
    engine::GameObject* Obj(const std::string& path) {
        auto* o = world.FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return o;
    }
    bool Shown(const std::string& path) { return Obj(path)->activeSelf(); }
    // Counts the active weapons, so the tests can tell exactly one in hand from none or several.
    int WeaponsShown() {
        int n = 0;
        for (const char* w : {"Granny/RightHand/RollingPin", "Granny/RightHand/Slipper", "Granny/RightHand/Broom"})
            n += Shown(w) ? 1 : 0;
        return n;
    }
    glm::vec3 GrannyPos() { return Obj("Granny")->transform()->position(); }
    void PlaceCat(const glm::vec3& p) { Obj("Cat")->transform()->SetPosition(p); }
    void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) world.Frame(kStep);
    }
    // A chase running with her agent off, so nothing but the test moves her or the cat.
    void FrozenChase() {
        auto& g = G();
        g.GrannyFollow(false);
        // The chase starts 1 s after a thrown hit; 1.1 s is 66 frames, which is just past it.
        Run(1.1f);
        ASSERT_TRUE(g.FollowPlayer);
        Agent().SetEnabled(false);
        // With her at the origin, the cat's coordinates are also its offset from her. The agent
        // goes off first so that it does not move her away again.
        Obj("Granny")->transform()->SetPosition({0, 0, 0});
    }

    engine::World world;
};

// ---- start gating ----

TEST_F(GrannyTest, GameTutOneStartsHerAtOnceOtherwiseSheWaitsForGrannyMoveStart) {
    auto& g = Load(1);
    EXPECT_TRUE(g.StartMove);
    EXPECT_FLOAT_EQ(Agent().speed, 0.35f);
    EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 0.25f);
    EXPECT_TRUE(Obj("Steps")->GetComponent<engine::AudioSource>()->isPlaying()) << "footsteps on a new point";
    glm::vec3 start = GrannyPos();
    Run(2);
    // At speed 0.35 she covers at most 0.7 in 2 s, so 0.2 leaves room for turning and speeding up.
    EXPECT_GT(glm::distance(GrannyPos(), start), 0.2f) << "she walks";
}

TEST_F(GrannyTest, WithoutGameTutSheStandsUntilStartedAndAStartComesOnce) {
    auto& g = Load(0);
    EXPECT_FALSE(g.StartMove);
    glm::vec3 start = GrannyPos();
    Run(3);
    EXPECT_LT(glm::distance(GrannyPos(), start), 1e-3f);
    // The wander timer would have grown over these 3 s if her step ran, so 0 shows that the step
    // is skipped, not just that she stands still.
    EXPECT_FLOAT_EQ(g.time, 0) << "no per-frame step while waiting";

    g.GrannyMoveStart();
    EXPECT_TRUE(g.StartMove);
    // Kept to show that the second start draws nothing: a new draw would replace the point.
    glm::vec3 point = g.runawayDestination;
    g.GrannyMoveStart(); // already started: no new point
    EXPECT_EQ(g.runawayDestination, point);
    Run(2);
    EXPECT_GT(glm::distance(GrannyPos(), start), 0.2f);
}

TEST_F(GrannyTest, PrefabStartsWithWeaponsEffectsAndChaseSoundHidden) {
    auto& g = Load(1);
    EXPECT_EQ(Obj("Granny")->tag, "Granny");
    EXPECT_EQ(g.bats.size(), 3u);
    EXPECT_EQ(WeaponsShown(), 0);
    EXPECT_FALSE(Shown("Granny/HitParticles"));
    EXPECT_FALSE(Shown("Granny/SpecialHit"));
    EXPECT_FALSE(Shown("Granny/ChaseSound"));
    EXPECT_TRUE(g.animator && g.agent && g.player && g.gameManager);
    EXPECT_EQ(game::Granny::instance.Get(), &g);
}

// ---- hit reactions ----

TEST_F(GrannyTest, ThrownHitStopsHerStartsTheCountdownAndChasesOneSecondLater) {
    auto& g = Load(1);
    // The hurt voice is observed through the vibration counter, so the count before the hit is the
    // baseline.
    int pops = engine::Handheld::VibrationCount();
    g.GrannyFollow(false);
    EXPECT_TRUE(Shown("Granny/HitParticles"));
    EXPECT_TRUE(Anim().IsTriggerSet("AngryPointingGesture"));
    EXPECT_EQ(engine::Handheld::VibrationCount(), pops + 1) << "hurt voice";
    EXPECT_TRUE(Gm().survival);
    EXPECT_TRUE(Agent().isStopped);
    glm::vec3 at = GrannyPos();

    // 57 frames, just short of the 1 s delay. The next 6 bring the total to 1.05 s, so the chase
    // start lies between the two checks.
    Run(0.95f);
    EXPECT_FALSE(g.FollowPlayer);
    EXPECT_LT(glm::distance(GrannyPos(), at), 0.05f) << "she stands while stopped";
    EXPECT_FALSE(Shown("Granny/ChaseSound"));

    Run(0.1f);
    EXPECT_TRUE(g.FollowPlayer);
    EXPECT_FALSE(Agent().isStopped);
    EXPECT_FLOAT_EQ(Agent().speed, 1.3f);
    EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 1.5f);
    EXPECT_EQ(WeaponsShown(), 1);
    EXPECT_TRUE(Shown("Granny/ChaseSound"));
    EXPECT_FALSE(Shown("Pickups")) << "skill pick-ups hide during a chase";
    EXPECT_TRUE(Shown("Granny/HitParticles"));

    Run(0.5f); // 1.55 s
    EXPECT_FALSE(Shown("Granny/HitParticles"));
}

// The first hit is at 0 s and due to start a chase at 1 s; the second, at 0.5 s, would be due at
// 1.5 s. The first chase is stopped at 1.1 s, because a second start would go unnoticed while she
// is already chasing. At 2.1 s she must still be wandering.
TEST_F(GrannyTest, SecondHitWhileStoppedSchedulesNoSecondChaseStart) {
    auto& g = Load(1);
    g.GrannyFollow(false);
    Run(0.5f);
    int pops = engine::Handheld::VibrationCount();
    g.GrannyFollow(true);
    EXPECT_TRUE(Shown("Granny/SpecialHit"));
    EXPECT_EQ(engine::Handheld::VibrationCount(), pops + 1) << "the voice comes each time";
    Run(0.6f); // 1.1 s: the first chase start ran
    ASSERT_TRUE(g.FollowPlayer);
    g.StopFollowPlayer();
    Run(1.0f); // past 1.5 s, when a second start would have come
    EXPECT_FALSE(g.FollowPlayer);
    EXPECT_EQ(WeaponsShown(), 0);
    EXPECT_TRUE(Shown("Pickups"));
}

// The checks fall at 3.4 and 3.6 s around the chase start, and at 3.9 and 4.1 s around the end of
// the effect. The two timers are separate: the effect is still showing when the chase begins.
TEST_F(GrannyTest, PunchChasesAfterThreeAndAHalfSecondsAndItsEffectLastsFour) {
    auto& g = Load(1);
    g.PunchHit();
    EXPECT_TRUE(Shown("Granny/SpecialHit"));
    EXPECT_FALSE(Anim().IsTriggerSet("AngryPointingGesture")) << "a punch plays no gesture";
    EXPECT_TRUE(Gm().survival);
    EXPECT_TRUE(Agent().isStopped);
    Run(3.4f);
    EXPECT_FALSE(g.FollowPlayer);
    EXPECT_TRUE(Shown("Granny/SpecialHit"));
    Run(0.2f);
    EXPECT_TRUE(g.FollowPlayer);
    Run(0.3f); // 3.9 s
    EXPECT_TRUE(Shown("Granny/SpecialHit"));
    Run(0.2f);
    EXPECT_FALSE(Shown("Granny/SpecialHit"));
}

TEST_F(GrannyTest, EffectStopsHerAndItsEndAlwaysChasesHalfASecondLater) {
    auto& g = Load(1);
    g.ShowEffect(true);
    EXPECT_TRUE(Agent().isStopped);
    EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 0);
    // Two seconds without a chase show that showing the effect schedules none; the delay counts
    // from its end.
    Run(2);
    EXPECT_FALSE(g.FollowPlayer);
    g.ShowEffect(false); // the agent is stopped, yet the chase comes
    EXPECT_TRUE(Anim().IsTriggerSet("AngryPointingGesture"));
    EXPECT_TRUE(Gm().survival);
    // 0.45 s and then 0.55 s after the end, on either side of the half second.
    Run(0.45f);
    EXPECT_FALSE(g.FollowPlayer);
    Run(0.1f);
    EXPECT_TRUE(g.FollowPlayer);
}

TEST_F(GrannyTest, PunchAndEffectEndTellTheCatToRunAThrownHitDoesNot) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*react)(game::Granny&);
        bool hint;
    } cases[] = {{"thrown hit", [](game::Granny& g) { g.GrannyFollow(false); }, false},
                 {"punch", [](game::Granny& g) { g.PunchHit(); }, true},
                 {"effect end", [](game::Granny& g) { g.ShowEffect(false); }, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene per case keeps a hint shown by one reaction from counting for the next.
        auto& g = Load(1);
        c.react(g);
        EXPECT_EQ(Shown("Hint"), c.hint);
        if (c.hint) {
            EXPECT_EQ(Obj("Hint")->GetComponent<engine::Text>()->text, "Ran Away From Papa and Hide To Survive");
        }
    }
}

// ---- chase boundaries ----

TEST_F(GrannyTest, ChaseGivesUpOnlyBeyondEightyAndCatchesOnlyBelowOne) {
    struct Case {
        float distance;
        bool chasing, caught;
    } cases[] = {{80.0f, true, false}, {80.01f, false, false}, {1.0f, true, false}, {0.99f, false, true},
                 {30.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        auto& g = Load(1);
        FrozenChase();
        PlaceCat({c.distance, 0, 0});
        world.Frame(kStep);
        // Isplaying is part of the test because a catch ends the chase by clearing it, whatever
        // FollowPlayer holds then.
        EXPECT_EQ(g.FollowPlayer && g.Isplaying, c.chasing);
        EXPECT_EQ(!g.Isplaying, c.caught);
        EXPECT_EQ(Shown("Granny/ChaseSound"), c.chasing);
        EXPECT_EQ(WeaponsShown(), c.chasing || c.caught ? 1 : 0) << "the weapon stays in hand at the catch";
    }
}

// Reaching the cat is arm's length across the ground, as high as her arms go: a cat on her
// head or on a table beside her is caught, one on top of a wardrobe is not.
TEST_F(GrannyTest, CatchReachesAcrossBelowOneAndUpToHerRaisedArm) {
    struct Case {
        glm::vec3 cat;
        bool caught;
    } cases[] = {{{0.3f, 1.65f, 0}, true},  {{0.6f, 0.8f, 0.6f}, true}, {{0.2f, 1.99f, 0}, true},
                 {{0.2f, 2.0f, 0}, false}, {{0.8f, 0, 0.7f}, false},   {{0.99f, 0, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cat at " << c.cat.x << ", " << c.cat.y << ", " << c.cat.z);
        auto& g = Load(1);
        FrozenChase();
        PlaceCat(c.cat);
        world.Frame(kStep);
        EXPECT_EQ(!g.Isplaying, c.caught);
    }
}

TEST_F(GrannyTest, GivingUpReturnsHerToWanderingWhileTheCountdownRuns) {
    auto& g = Load(1);
    FrozenChase();
    // On again, as she is to go back to walking at the wander speed checked below.
    Agent().SetEnabled(true);
    PlaceCat({100, 0, 0});
    world.Frame(kStep);
    EXPECT_FALSE(g.FollowPlayer);
    EXPECT_TRUE(Shown("Pickups"));
    EXPECT_FLOAT_EQ(Agent().speed, 0.35f);
    EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 0.25f);
    // Giving up ends the chase but not the survival countdown that the hit started.
    EXPECT_TRUE(Gm().survival);
}

TEST_F(GrannyTest, CatchFailsTheGameStopsFootstepsAndDisablesTheAgent) {
    auto& g = Load(1);
    FrozenChase();
    // FrozenChase left the agent off. It must be on here, or the check that the catch disables it
    // would pass without the catch doing anything.
    Agent().SetEnabled(true);
    PlaceCat({0.5f, 0, 0});
    world.Frame(kStep);
    EXPECT_FALSE(g.Isplaying);
    EXPECT_FALSE(Agent().enabled());
    EXPECT_FALSE(Obj("Steps")->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(Shown("Controls")) << "FailGame turns the controls off";
    EXPECT_FALSE(Gm().survival);
    EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 0);
    EXPECT_EQ(Anim().GetCurrentStateName(), "Attack");
    EXPECT_FALSE(Shown("Granny/ChaseSound"));
}

// Once she has caught the cat nothing brings her back: not hits, punches, effect ends,
// a chase start already pending, nor a resume from the settings panel.
TEST_F(GrannyTest, NoReactionAfterTheCatch) {
    auto& g = Load(1);
    FrozenChase();
    g.GrannyFollow(false); // a chase start pending for 1 s
    PlaceCat({0.5f, 0, 0});
    world.Frame(kStep);
    ASSERT_FALSE(g.Isplaying);
    // Out of reach but well within 80, so neither a new catch nor giving up can explain what
    // follows.
    PlaceCat({20, 0, 0});
    int pops = engine::Handheld::VibrationCount();
    // Still showing from the hit before the catch. Hidden by hand, so that if it shows again a
    // later reaction must have done it.
    Obj("Granny/HitParticles")->SetActive(false);

    g.GrannyFollow(false);
    g.GrannyFollow(true);
    g.PunchHit();
    g.ShowEffect(true);
    g.ShowEffect(false);
    g.AngryReaction();
    g.SetGrannyState(true);
    // Taken right before StopFollowPlayer and compared exactly, so even a slight turn towards a
    // new point would show.
    glm::quat facing = Obj("Granny")->transform()->rotation();
    g.StopFollowPlayer();
    EXPECT_EQ(Obj("Granny")->transform()->rotation(), facing);
    glm::vec3 at = GrannyPos();
    // Longer than the delays tested above, the longest being the punch effect's 4 s, so a reaction
    // scheduled by one of these calls would have run by now.
    Run(5);

    EXPECT_EQ(engine::Handheld::VibrationCount(), pops);
    EXPECT_FALSE(Shown("Granny/HitParticles"));
    EXPECT_FALSE(Shown("Granny/SpecialHit"));
    EXPECT_FALSE(Shown("Granny/ChaseSound"));
    EXPECT_FALSE(Gm().survival);
    EXPECT_FALSE(Agent().enabled());
    EXPECT_EQ(Anim().GetCurrentStateName(), "Attack");
    EXPECT_LT(glm::distance(GrannyPos(), at), 1e-4f);
}

// ---- wandering ----

TEST_F(GrannyTest, NewPointOnArrivalBelowTwoOrAfterThirtyFiveSeconds) {
    struct Case {
        float pointDistance, timeBefore;
        bool newPoint;
    } cases[] = {{1.99f, 0, true}, {2.0f, 0, false}, {5.0f, 34.9f, false}, {5.0f, 34.99f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("point at " + std::to_string(c.pointDistance) + ", time " + std::to_string(c.timeBefore));
        auto& g = Load(1);
        Agent().SetEnabled(false); // she stands; points are still drawn
        glm::vec3 here = GrannyPos();
        glm::vec3 point = here + glm::vec3(c.pointDistance, 0, 0);
        g.runawayDestination = point;
        g.time = c.timeBefore;
        world.Frame(kStep);
        EXPECT_EQ(g.runawayDestination != point, c.newPoint);
        if (c.newPoint) {
            EXPECT_FLOAT_EQ(g.time, 0);
            EXPECT_TRUE(engine::IsFinite(g.runawayDestination));
            // A drawn point may lie up to twice runawayDistance from where she stands; the 0.01 is
            // tolerance.
            EXPECT_LE(glm::distance(g.runawayDestination, here), 2 * g.runawayDistance + 0.01f);
        } else {
            EXPECT_GT(g.time, c.timeBefore);
        }
    }
}

TEST_F(GrannyTest, FailedMeshSearchKeepsThePointAndNothingNonFiniteReachesHer) {
    struct Case {
        const char* what;
        glm::vec3 at;
        float distance;
    } cases[] = {{"off the mesh", {200, 0, 200}, 1}, {"NaN radius", {0, 0, 0}, kNaN}, {"infinite radius", {0, 0, 0}, kInf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& g = Load(1);
        Agent().SetEnabled(false);
        Obj("Granny")->transform()->SetPosition(c.at);
        g.runawayDistance = c.distance;
        // Ten away, beyond the arrival distance of 2, so the timer is what triggers the draw.
        // Setting it to 35 makes the next step search the mesh.
        glm::vec3 point = c.at + glm::vec3(10, 0, 0);
        g.runawayDestination = point;
        g.time = 35;
        world.Frame(kStep);
        EXPECT_EQ(g.runawayDestination, point);
        EXPECT_TRUE(engine::IsFinite(Obj("Granny")->transform()->rotation()));
        Agent().SetEnabled(true);
        // Resuming draws a point as well, so the bad radius or position goes through that path
        // too, now with the agent on to receive a destination.
        g.SetGrannyState(true);
        Run(0.5f);
        EXPECT_TRUE(engine::IsFinite(GrannyPos()));
        EXPECT_TRUE(engine::IsFinite(Agent().destination()));
    }
}

TEST_F(GrannyTest, NaNTurnRateLeavesHerRotationAlone) {
    auto& g = Load(1);
    g.lookingSpeed = kNaN;
    glm::quat before = Obj("Granny")->transform()->rotation();
    Agent().SetEnabled(false);
    // Forces a new point on the next step, which is when she would turn using lookingSpeed.
    g.time = 35;
    world.Frame(kStep);
    EXPECT_TRUE(engine::IsFinite(Obj("Granny")->transform()->rotation()));
    EXPECT_EQ(Obj("Granny")->transform()->rotation(), before);
}

TEST_F(GrannyTest, DisabledAndEnabledAgainSheDrawsANewPointOnTheFirstStep) {
    auto& g = Load(1);
    Run(0.5f);
    Obj("Granny")->SetActive(false);
    // Disabling her sets the point to her own position. That is distance 0, below the arrival
    // limit of 2, so the first step after enabling draws a new point and resets the timer.
    EXPECT_EQ(g.runawayDestination, GrannyPos());
    Obj("Granny")->SetActive(true);
    world.Frame(kStep);
    EXPECT_NE(g.runawayDestination, GrannyPos());
    EXPECT_FLOAT_EQ(g.time, 0);
}

// ---- suspension ----

TEST_F(GrannyTest, SuspendedSheStandsAndResumedSheWalksToANewPoint) {
    auto& g = Load(1);
    Run(1);
    g.SetGrannyState(false);
    EXPECT_FALSE(g.active);
    EXPECT_FALSE(g.StartMove);
    EXPECT_FALSE(Agent().enabled());
    glm::vec3 at = GrannyPos();
    // The timer must stand still during the suspension, so a long pause does not count towards the
    // 35 s.
    float t = g.time;
    Run(3);
    EXPECT_LT(glm::distance(GrannyPos(), at), 1e-4f);
    EXPECT_FLOAT_EQ(g.time, t);

    glm::vec3 oldPoint = g.runawayDestination;
    g.SetGrannyState(true);
    EXPECT_TRUE(g.active);
    EXPECT_TRUE(Agent().enabled());
    EXPECT_NE(g.runawayDestination, oldPoint);
    Run(2);
    EXPECT_GT(glm::distance(GrannyPos(), at), 0.2f);
}

// SetGrannyState(true) starts her even if GrannyMoveStart was not called, so a resume also ends
// the wait.
TEST_F(GrannyTest, ResumeStartsAWaitingGranny) {
    auto& g = Load(0);
    g.SetGrannyState(true);
    EXPECT_TRUE(g.StartMove);
    glm::vec3 at = GrannyPos();
    Run(2);
    EXPECT_GT(glm::distance(GrannyPos(), at), 0.2f);
}

// Resuming writes the wander speed, 0.35 instead of the chase's 1.3, but leaves FollowPlayer set.
// The chase step then replaces the wander point with the cat as her destination.
TEST_F(GrannyTest, ChaseSurvivesASuspensionAtWanderValues) {
    auto& g = Load(1);
    g.GrannyFollow(false);
    Run(1.1f);
    ASSERT_TRUE(g.FollowPlayer);
    g.SetGrannyState(false);
    g.SetGrannyState(true);
    EXPECT_TRUE(g.FollowPlayer);
    EXPECT_FLOAT_EQ(Agent().speed, 0.35f);
    Run(0.5f);
    EXPECT_TRUE(g.FollowPlayer);
    // A tolerance of 1 rather than equality, since the agent's destination need not match the
    // cat's position exactly.
    EXPECT_LT(glm::distance(Agent().destination(), Obj("Cat")->transform()->position()), 1.0f)
        << "the chase step aims her at the cat again";
}

} // namespace
