/*
 * Checks how the home's characters move and sound: the shared wander draw, the baby, the runner,
 * the mouse, the hurt voice and the music box. The tests share one fixture that loads a small
 * baked floor and advances the world in fixed steps. Timed behaviour is bracketed by checking just
 * before and just after the moment it should change. Several tests skip the walking by warping an
 * agent onto its destination or by calling the component's method directly. Sounds are judged from
 * the recording audio backend and from the clip set on the source.
 */
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/world/Baby.h"
#include "game/world/GrannyHitRandomSound.h"
#include "game/world/Item.h"
#include "game/world/Mouse.h"
#include "game/world/MusicChangeonButton.h"
#include "game/world/Random_Runner_General.h"
#include "game/world/WanderPoints.h"
#include "game/CharactersTestSupport.h"

namespace {

using chartest::CharactersTest;
using engine::AudioCueKind;
// NaN compares unequal even to itself and fails every ordered comparison, so a range check can let
// it through by accident. It is used below to prove that bad input ends in the fallback point.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(CharactersTest, WanderDrawsOnlyPointsThatAFullPathReaches) {
    // From the floor, a draw that lands on the unreachable island is a failed draw.
    const glm::vec3 here(13, 0, 13), kept(12, 0, 12);
    // A height above 0.8 marks a point on the island. A result equal to the kept point is a failed
    // draw, so it counts as neither island nor floor.
    int island = 0, floor = 0;
    for (int i = 0; i < 300; ++i) {
        glm::vec3 p = game::wander::RandomNavmeshPoint(here, 8, kept);
        ASSERT_TRUE(engine::IsFinite(p));
        if (p.y > 0.8f) ++island;
        else if (p != kept) ++floor;
    }
    EXPECT_EQ(island, 0);
    EXPECT_GT(floor, 100);
    // The same draws without the path test do land there.
    int raw = 0;
    // This is the control half: sampling the same 8-unit sphere without the path test must hit the
    // island more than 10 times, otherwise zero island points above would prove nothing.
    for (int i = 0; i < 300; ++i) {
        auto hit = engine::NavMesh::SamplePosition(here + engine::Random::InsideUnitSphere() * 8.0f, 8);
        if (hit && hit->y > 0.8f) ++raw;
    }
    EXPECT_GT(raw, 10);
}

TEST_F(CharactersTest, FailedWanderDrawKeepsTheCurrentPoint) {
    const glm::vec3 kept(1, 0, 1);
    struct Case {
        const char* what;
        glm::vec3 from;
        float distance;
    } cases[] = {
        {"far off the mesh", {0, 50, 0}, 2},
        {"a NaN position", {kNaN, 0, 0}, 5},
        {"a NaN radius", {0, 0, 0}, kNaN},
        {"a negative radius", {0, 0, 0}, -1},
    };
    // The comparison is exact, so a failed draw has to return the given point itself and not a
    // nearby position on the mesh.
    for (const Case& c : cases) EXPECT_EQ(game::wander::RandomNavmeshPoint(c.from, c.distance, kept), kept) << c.what;
}

// The pause is bracketed: after 5.9 s the baby still stands, and after 6.1 s it walks again with
// its agent and animation both resumed.
TEST_F(CharactersTest, BabyPausesSixSecondsAtEachPointThenWalksOn) {
    auto& baby = C<game::Baby>("Baby");
    ASSERT_TRUE(baby.StartMove);
    glm::vec3 first = baby.runawayDestination;
    // Put it on its point: the next frame it pauses.
    baby.agent->Warp(first);
    world.Frame(chartest::kStep);
    EXPECT_FALSE(baby.StartMove);
    EXPECT_TRUE(baby.agent->isStopped);
    EXPECT_FALSE(C<engine::Animator>("Baby").GetBool("isWalk"));
    Run(5.9f);
    EXPECT_FALSE(baby.StartMove);
    Run(0.2f);
    EXPECT_TRUE(baby.StartMove);
    EXPECT_FALSE(baby.agent->isStopped);
    EXPECT_TRUE(C<engine::Animator>("Baby").GetBool("isWalk"));
}

TEST_F(CharactersTest, BabyThatCannotReachItsPointDrawsAnotherAfterThirtyFiveSeconds) {
    auto& baby = C<game::Baby>("Baby");
    // With its agent disabled the baby cannot arrive, so only the elapsed time can end the walk.
    // The target 6 units away keeps the arrival test from passing, and time starts from zero so
    // that 34.9 s and 35.1 s fall on either side of the limit.
    baby.agent->SetEnabled(false); // stuck where it is
    baby.runawayDestination = Pos("Baby") + glm::vec3(6, 0, 0);
    baby.time = 0;
    Run(34.9f);
    EXPECT_TRUE(baby.StartMove);
    Run(0.2f);
    EXPECT_FALSE(baby.StartMove) << "paused for a new point";
}

TEST_F(CharactersTest, BabyCriesOnceForAFlyingItemAndNotForOneLyingStill) {
    auto& baby = C<game::Baby>("Baby");
    auto& item = C<game::Item>("Vase");
    // The collision is filled in by hand and passed straight to OnCollisionEnter, so no physics
    // step is needed and each case is exactly one hit.
    engine::Collision c;
    c.collider = Obj("Vase")->GetComponent<engine::Collider>();
    c.gameObject = Obj("Vase");
    struct Case {
        const char* what;
        const char* tag;
        bool flying;
        int cries;
    } cases[] = {
        {"thrown item in flight", "Item", true, 1},
        {"ball in flight", "Ball", true, 1},
        {"item lying on the floor", "Item", false, 0},
        {"untagged thing in flight", "Untagged", true, 0},
    };
    for (const Case& k : cases) {
        // A cry needs both conditions: an accepted tag and an item in flight. The last two cases
        // each fail just one of them. Sound and vibration are counted from zero per case, as they
        // must come as a pair.
        Obj("Vase")->tag = k.tag;
        item.attack = k.flying;
        Audio().Clear();
        engine::Handheld::ResetVibrationCount();
        baby.OnCollisionEnter(c);
        EXPECT_EQ(Audio().Count(AudioCueKind::Play), k.cries) << k.what;
        EXPECT_EQ(engine::Handheld::VibrationCount(), k.cries) << k.what;
    }
}

TEST_F(CharactersTest, HurtVoicePlaysThroughTheAngryReactionEvenWithSoundsOff) {
    engine::Prefs::SetInt(game::keys::CanPlaySounds, 1);
    auto& voice = C<game::GrannyHitRandomSound>("GrannyHurtVoice");
    ASSERT_EQ(game::GrannyHitRandomSound::instance.Get(), &voice);
    Audio().Clear();
    C<game::GameManager>("GameManager").AngryFemaleSound();
    ASSERT_EQ(Audio().Count(AudioCueKind::Play), 1);
    const std::string& clip = voice.audioSource->clip;
    EXPECT_TRUE(clip == "granny_hurt_1" || clip == "granny_hurt_2" || clip == "granny_hurt_3") << clip;

    // Every clip comes up over many hits; an empty list stays silent.
    std::set<std::string> heard;
    // With an even draw among three clips, the chance of missing one in 60 hits is about 3 *
    // (2/3)^60, far below one in a billion, and the fixture's fixed seed makes the result
    // repeatable.
    for (int i = 0; i < 60; ++i) {
        voice.PlayRandomHitSound();
        heard.insert(voice.audioSource->clip);
    }
    EXPECT_EQ(heard.size(), 3u);
    voice.audioClips.clear();
    Audio().Clear();
    voice.PlayRandomHitSound();
    EXPECT_EQ(Audio().Count(AudioCueKind::Play), 0);
}

// The fixture already holds one voice, so adding a second must move the static instance to the
// newcomer.
TEST_F(CharactersTest, NewestHurtVoiceIsThePublishedOne) {
    auto* second = world.CreateObject("Second Voice");
    second->AddComponent<engine::AudioSource>();
    auto* v = second->AddComponent<game::GrannyHitRandomSound>();
    EXPECT_EQ(game::GrannyHitRandomSound::instance.Get(), v);
}

TEST_F(CharactersTest, MusicStartsOnTheFirstTrackAndWrapsAroundAfterTheLast) {
    auto& music = C<game::MusicChangeonButton>("MusicBox");
    EXPECT_EQ(music.audioSource->clip, "music_track_1");
    EXPECT_TRUE(music.audioSource->isPlaying());
    const char* order[] = {"music_track_2", "music_track_3", "music_track_1", "music_track_2"};
    for (const char* want : order) {
        music.ChangeMusic();
        EXPECT_EQ(music.audioSource->clip, want);
    }
    // Index 17 lies beyond the three tracks. The next change must come back to the first one,
    // which is also where (17 + 1) % 3 = 0 leads.
    music.currentTrackIndex = 17; // bad scene data
    music.ChangeMusic();
    EXPECT_EQ(music.audioSource->clip, "music_track_1");
}

TEST_F(CharactersTest, RunnerNeverRestsAndLogsEachNewPoint) {
    auto& runner = C<game::Random_Runner_General>("Runner");
    glm::vec3 start = Pos("Runner");
    int changes = 0;
    glm::vec3 last = runner.runawayDestination;
    // Simulates 40 s in 2400 frames and checks the position in each, so a single bad step fails at
    // once instead of being hidden by a later valid position.
    for (int i = 0; i < 60 * 40; ++i) {
        world.Frame(chartest::kStep);
        if (runner.runawayDestination != last) {
            ++changes;
            last = runner.runawayDestination;
        }
        ASSERT_TRUE(engine::IsFinite(Pos("Runner")));
    }
    EXPECT_GE(changes, 2);
    EXPECT_GT(glm::distance(Pos("Runner"), start), 1.0f);
    EXPECT_FLOAT_EQ(C<engine::Animator>("Runner").GetFloat("MoveSpeed"), 0.25f);
}

// ---- the mouse ----

class MouseTest : public CharactersTest {
protected:
    game::Mouse& M() { return C<game::Mouse>("MouseMachine/Mice/Mouse 1"); }
    // Local space is used because the mouse's startPos is compared with its local position after a
    // reset.
    glm::vec3 Local() { return Obj("MouseMachine/Mice/Mouse 1")->transform()->localPosition(); }
};

TEST_F(MouseTest, ReleaseSlidesOutThenWanders) {
    auto& m = M();
    EXPECT_FALSE(m.isMove);
    EXPECT_FALSE(m.agent->enabled()) << "idle in the machine";
    m.MouseMoveStart();
    // The slide must still run at 0.25 s and be over by 0.55 s; only then does the agent take
    // control.
    Run(0.25f);
    EXPECT_FALSE(m.isMove) << "still sliding";
    Run(0.3f);
    EXPECT_TRUE(m.isMove);
    EXPECT_TRUE(m.agent->isActiveAndEnabled());
    // Already out: a second release does nothing.
    glm::vec3 dest = m.runawayDestination;
    m.MouseMoveStart();
    EXPECT_EQ(m.runawayDestination, dest);
    EXPECT_FALSE(m.Sliding());
}

// Both rounds use the same mouse, so the second also proves that a mouse that was reset can be
// released again.
TEST_F(MouseTest, ResetDuringTheSlideOrAPauseLeavesTheMouseAtHome) {
    for (const char* when : {"slide", "pause"}) {
        auto& m = M();
        m.MouseMoveStart();
        if (std::string(when) == "slide") {
            Run(0.2f);
        } else {
            Run(0.6f);
            m.StayAndMove(); // the 0.1 s pause with its new point pending
            ASSERT_TRUE(m.IsInvoking("MovingtheObjectRandomly"));
        }
        m.ResetMouse();
        // Two seconds outlast both the slide and the 0.1 s pause, so a leftover step that the
        // reset failed to cancel would have started the mouse by now.
        Run(2.0f);
        EXPECT_FALSE(m.isMove) << when;
        EXPECT_FALSE(m.agent->enabled()) << when;
        EXPECT_NEAR(glm::distance(Local(), m.startPos), 0.0f, 1e-4f) << when;
    }
}
TEST_F(MouseTest, WanderingMousePausesBrieflyAtEachPoint) {
    auto& m = M();
    m.MouseMoveStart();
    Run(0.6f);
    ASSERT_TRUE(m.isMove);
    m.agent->Warp(m.runawayDestination);
    world.Frame(chartest::kStep);
    EXPECT_FALSE(m.isMove);
    EXPECT_FALSE(m.agent->enabled());
    // The pause lasts 0.1 s, so 0.15 s is enough for the next point to be drawn and the agent
    // switched on again.
    Run(0.15f);
    EXPECT_TRUE(m.isMove);
    EXPECT_TRUE(m.agent->enabled());
}

} // namespace
