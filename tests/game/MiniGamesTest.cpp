/*
 * Plays the toys and mini-games through simulated frames and checks what shows up in the scene:
 * visible panels, label texts, positions, particles and vibration counts. The mole and machine
 * tests find objects by path and drive the games through PlayGame and StartGame, which have to
 * come in that order because the first opens the instructions and the second closes them. Time
 * passes only when a test calls Run or world.Frame, so waits are chosen to fall just before or
 * just after a known delay. The last group builds its own canvas widgets, because the slider and
 * the shape drawing need set sizes and a set pointer position.
 */
#include <limits>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Screen.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/world/Baloon.h"
#include "game/world/BasketBallRack.h"
#include "game/world/CatAnim.h"
#include "game/world/DrawShapes.h"
#include "game/world/Football.h"
#include "game/world/MiniGameClock.h"
#include "game/world/MoleGame.h"
#include "game/world/Mouse.h"
#include "game/world/MouseMachine.h"
#include "game/world/RadialSlider.h"
#include "game/world/Rotator.h"
#include "game/world/TrafficManager.h"
#include "game/CharactersTestSupport.h"

namespace {

using chartest::CharactersTest;
using chartest::kStep;
// Converting a NaN to an integer is undefined in C++, so the clock text needs a settled answer for
// it, and the table below fixes that as 00:00.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The digits are whole seconds split before the last two, not minutes and seconds: 125 gives
// 01:25, and 9999.4 rounds to 9999 and gives 99:99. Four digits is a minimum width, so 12345 grows
// to 123:45. Rounding goes to the nearest second, 9.6 to 10 and 9.4 to 9.
TEST(MiniGameClock, ShowsRoundedWholeSecondsAsFourDigitsNeverBelowZero) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{45, "00:45"}, {9.6f, "00:10"}, {9.4f, "00:09"}, {0.4f, "00:00"}, {-0.02f, "00:00"},
                 {-30, "00:00"}, {125, "01:25"}, {9999.4f, "99:99"}, {12345, "123:45"}, {kNaN, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(game::MiniGameClockText(c.seconds), c.text) << c.seconds;
}

// ---- whack-a-mole ----

class MoleTest : public CharactersTest {
protected:
    game::MoleGame& G() { return C<game::MoleGame>("MoleGame"); }
    // The holes in the scene are named from 1 while curr and the loops count from 0, so index 0
    // reads "Mole 1". The height is local, so where the game stands in the room has no effect.
    float MoleY(int i) { return Obj("MoleGame/MoleHoles/Mole " + std::to_string(i + 1))->transform()->localPosition().y; }
    // A mole that is still sinking counts as up until it is within 0.01 of its hole's zero height.
    // That is why the tests accept two at once during a change-over.
    int MolesUp() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += MoleY(i) > 0.01f ? 1 : 0;
        return n;
    }
    // Puts a new box collider on the cat and hands it to the trigger. Leave looks one up and
    // dereferences it, so call Enter first to be sure that there is one.
    void Enter() { G().OnTriggerEnter(*Obj("Cat")->AddComponent<engine::BoxCollider>()); }
    void Leave() { G().OnTriggerExit(*Obj("Cat")->GetComponent<engine::BoxCollider>()); }
    // PlayGame already starts the 45 second clock. Calling StartGame in the same frame leaves the
    // whole time for play, so the waits in the tests can be counted from here.
    void Begin() {
        Enter();
        G().PlayGame();
        G().StartGame();
    }
};

TEST_F(MoleTest, ZoneShowsThePlayButtonAndTheGameRunsItsSteps) {
    Enter();
    EXPECT_TRUE(Shown("MoleGame/Canvas/PlayBtn"));
    EXPECT_FALSE(Shown("MoleGame/Sparkles"));
    G().PlayGame();
    EXPECT_FALSE(Shown("MoleGame/Canvas/PlayBtn"));
    EXPECT_TRUE(Shown("MoleGame/Canvas/TutorialPanel"));
    // The wait sits between PlayGame and StartGame on purpose: 45 less 2 gives 00:43 only if the
    // clock doesn't wait for the instructions to close.
    Run(2);
    EXPECT_EQ(TextOf("MoleGame/Canvas/InGame/Panel/Timer"), "00:43") << "the clock runs under the instructions";
    G().StartGame();
    EXPECT_FALSE(Shown("MoleGame/Canvas/TutorialPanel"));
    EXPECT_TRUE(Shown("MoleGame/Canvas/InGame"));
    Run(0.2f);
    EXPECT_NEAR(glm::distance(Pos("Cat"), glm::vec3(-8, 0, 9.5f)), 0.0f, 1e-3f) << "moved to its spot";
}

// 1200 frames are 20 seconds, enough for about 22 changes at 0.9 s each, so asking for 15 leaves
// slack. The set drops repeats, and its size of 4 shows that each mole got a turn.
TEST_F(MoleTest, OneMoleUpAtATimeAndNeverTheSameTwiceInARow) {
    Begin();
    std::vector<int> ups;
    int last = -1;
    for (int i = 0; i < 60 * 20; ++i) {
        world.Frame(kStep);
        ASSERT_LE(MolesUp(), 2) << "one rising while one sinks at most";
        if (G().curr != last) {
            ups.push_back(G().curr);
            last = G().curr;
        }
    }
    ASSERT_GE(ups.size(), 15u) << "a new mole every 0.9 s";
    for (size_t i = 1; i < ups.size(); ++i) EXPECT_NE(ups[i], ups[i - 1]);
    std::set<int> seen(ups.begin(), ups.end());
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MoleTest, TwoMolesAlternate) {
    // The list is cut before the game begins, so picks can only be 0 or 1 and the next one has to
    // be 1 - last. Ten seconds hold about 11 changes, of which 8 are required.
    G().Moles.resize(2);
    Begin();
    int last = G().curr, changes = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        world.Frame(kStep);
        if (G().curr != last) {
            EXPECT_EQ(G().curr, 1 - last);
            last = G().curr;
            ++changes;
        }
    }
    EXPECT_GE(changes, 8);
}

TEST_F(MoleTest, PressesCountEvenOnALoweredMoleOrAfterTheEnd) {
    Begin();
    auto& mole = C<game::Mole>("MoleGame/MoleHoles/Mole 1");
    engine::Handheld::ResetVibrationCount();
    mole.OnMouseDown();
    mole.OnMouseDown();
    EXPECT_EQ(TextOf("MoleGame/Canvas/InGame/Panel/Score"), "2");
    EXPECT_EQ(engine::Handheld::VibrationCount(), 4) << "a pop for the sound and one more each";
    // 46 seconds take the game past its 45 second clock. The press that follows still raises the
    // score from 2 to 3, so scoring depends neither on isPlaying nor on the mole being raised.
    Run(46);
    mole.OnMouseDown();
    EXPECT_EQ(G().Score, 3);
}

TEST_F(MoleTest, ClockEndsTheGameAtZeroAndTheMolesGoDown) {
    Begin();
    // The two waits sit on either side of the 45 second limit: at 44 the game still runs, at 45.5
    // it has ended. The extra second further down gives the last mole time to sink.
    Run(44);
    ASSERT_TRUE(G().isPlaying);
    Run(1.5f);
    EXPECT_FALSE(G().isPlaying);
    EXPECT_TRUE(Shown("MoleGame/Canvas/Success"));
    EXPECT_TRUE(Shown("MoleGame/Canvas/InGame")) << "score and clock stay";
    EXPECT_EQ(TextOf("MoleGame/Canvas/InGame/Panel/Timer"), "00:00");
    EXPECT_FALSE(Shown("MoleGame/Canvas/PlayBtn")) << "back only on leaving and entering";
    EXPECT_FALSE(G().IsInvoking("NextMole"));
    Run(1);
    EXPECT_EQ(MolesUp(), 0);
}

TEST_F(MoleTest, LeavingMidGameResetsEverythingWithoutPullingTheCatBack) {
    Begin();
    Run(3);
    C<game::Mole>("MoleGame/MoleHoles/Mole 2").OnMouseDown();
    // This is 7.5 units from the play spot at z 9.5. If the pull towards that spot outlived the
    // exit, the cat would be dragged back during the next second and the distance check would
    // fail.
    Obj("Cat")->transform()->SetPosition({-8, 0, 2});
    Leave();
    Run(1);
    EXPECT_NEAR(glm::distance(Pos("Cat"), glm::vec3(-8, 0, 2)), 0.0f, 1e-3f);
    EXPECT_FALSE(G().isPlaying);
    EXPECT_EQ(TextOf("MoleGame/Canvas/InGame/Panel/Score"), "0");
    EXPECT_EQ(TextOf("MoleGame/Canvas/InGame/Panel/Timer"), "00:45");
    EXPECT_FALSE(Shown("MoleGame/Canvas/InGame"));
    EXPECT_FALSE(Shown("MoleGame/Canvas/Success"));
    EXPECT_FALSE(Shown("MoleGame/Canvas/PlayBtn"));
    EXPECT_TRUE(Shown("MoleGame/Sparkles"));
    EXPECT_EQ(MolesUp(), 0);
    EXPECT_FALSE(G().IsInvoking("NextMole"));
}

TEST_F(MoleTest, LeavingDuringTheInstructionsHidesThem) {
    Enter();
    G().PlayGame();
    Leave();
    EXPECT_FALSE(Shown("MoleGame/Canvas/TutorialPanel"));
}

// A step left pending by the first run would go on beside the second run's own steps, and two
// chains could hold more than two moles up. Leaving has to cancel it, which the 0.5 second wait
// puts to the test.
TEST_F(MoleTest, QuickReplayRunsASingleChain) {
    Begin();
    Run(0.5f); // first mole up, its next step pending
    Leave();
    Begin();
    for (int i = 0; i < 60 * 6; ++i) {
        world.Frame(kStep);
        ASSERT_LE(MolesUp(), 2);
    }
}

// ---- mouse machine ----

class MachineTest : public CharactersTest {
protected:
    game::MouseMachine& M() { return C<game::MouseMachine>("MouseMachine"); }
    // Reads the isMove flag of the mice named 1 to 4, not their positions, so it answers for the
    // current frame without any time having to pass.
    bool AnyMouseMoving() {
        for (int i = 1; i <= 4; ++i)
            if (C<game::Mouse>("MouseMachine/Mice/Mouse " + std::to_string(i)).isMove) return true;
        return false;
    }
};

TEST_F(MachineTest, RunGoesThroughItsStatesAndThePlayButtonOnlyShowsWhenIdle) {
    using S = game::MouseMachine::State;
    auto& m = M();
    // PlayBtnStatus(true) is a request, not an order: the machine grants it when idle and refuses
    // it during the instructions, the run and the closing of the door. The test repeats the same
    // call in those states to show this.
    m.PlayBtnStatus(true);
    EXPECT_TRUE(Shown("MouseMachine/Canvas/PlayBtn"));
    m.PlayGame();
    EXPECT_EQ(m.state(), S::Instructions);
    EXPECT_TRUE(m.isPlaying);
    m.PlayBtnStatus(true);
    EXPECT_FALSE(Shown("MouseMachine/Canvas/PlayBtn"));
    m.StartGame();
    EXPECT_EQ(m.state(), S::Running);
    EXPECT_TRUE(C<engine::Animator>("MouseMachine/Door").GetBool("isOpen"));
    Run(1);
    EXPECT_TRUE(AnyMouseMoving());
    // With the second before it, this makes 45.1 s since the start, just past the limit. The timer
    // label already reads 00:45 again while the door is closing, whereas the mole game keeps
    // showing 00:00.
    Run(44.1f);
    EXPECT_EQ(m.state(), S::Ending);
    EXPECT_EQ(TextOf("MouseMachine/Canvas/InGame/Timer"), "00:45");
    EXPECT_FALSE(AnyMouseMoving());
    m.PlayBtnStatus(true);
    EXPECT_FALSE(Shown("MouseMachine/Canvas/PlayBtn")) << "not before the door has closed";
    Run(0.8f);
    EXPECT_EQ(m.state(), S::Idle);
    EXPECT_FALSE(m.isPlaying);
    EXPECT_FALSE(C<engine::Animator>("MouseMachine/Door").GetBool("isOpen"));
    EXPECT_TRUE(Shown("MouseMachine/Sparkles"));
    m.PlayBtnStatus(true);
    EXPECT_TRUE(Shown("MouseMachine/Canvas/PlayBtn"));
}

TEST_F(MachineTest, StopRightAfterStartCancelsTheRelease) {
    M().PlayGame();
    M().StartGame();
    // 0.1 s is early enough that the mice have yet to be let out. The 3 seconds after the stop
    // would give a forgotten release time to fire, and both the flag and the sliding are checked.
    Run(0.1f);
    M().StopGame();
    Run(3);
    EXPECT_FALSE(AnyMouseMoving());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(C<game::Mouse>("MouseMachine/Mice/Mouse " + std::to_string(i)).Sliding());
}

TEST_F(MachineTest, ClockRunningOutUnderTheInstructionsHidesThem) {
    M().PlayGame();
    Run(45.2f);
    EXPECT_FALSE(Shown("MouseMachine/Canvas/TutorialPanel"));
    // The panel is gone, but its handler can still be called. The machine has to refuse, or a run
    // would begin with its clock already used up.
    M().StartGame(); // a late press on the hidden panel's button
    EXPECT_NE(M().state(), game::MouseMachine::State::Running);
}

// ---- balloon, hoop, goal ----

TEST_F(CharactersTest, DartPopsTheBalloonOnceAndANewOneComesFiveSecondsLater) {
    auto& b = C<game::Baloon>("BaloonStand");
    int shown = 0;
    // Four balloons share the holder, and exactly one of them may be visible at a time.
    for (int i = 1; i <= 4; ++i) shown += Shown("BaloonStand/Holder/Balloon " + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    engine::Handheld::ResetVibrationCount();
    b.Effect();
    // The second hit lands while the balloon is already popped. One pop accounts for 2 vibrations,
    // so a count of 4 would mean that the second hit was not ignored.
    b.Effect();
    EXPECT_FALSE(Shown("BaloonStand/Holder"));
    EXPECT_TRUE(C<engine::ParticleSystem>("BaloonStand/Confetti").isPlaying());
    EXPECT_EQ(engine::Handheld::VibrationCount(), 2) << "one pop, sounded once";
    Run(4.9f);
    EXPECT_FALSE(Shown("BaloonStand/Holder"));
    Run(0.2f);
    EXPECT_TRUE(Shown("BaloonStand/Holder"));
    EXPECT_FALSE(b.isPos);
}

TEST_F(CharactersTest, HoopCheersOnlyForABall) {
    auto& hoop = C<game::BasketBallRack>("Hoop");
    auto* thing = world.CreateObject("Thing");
    auto* col = thing->AddComponent<engine::SphereCollider>();
    hoop.OnTriggerEnter(*col);
    EXPECT_FALSE(C<engine::ParticleSystem>("Hoop/Confetti").isPlaying());
    // Object and collider stay the same between the two calls, so the tag alone decides whether
    // the hoop cheers.
    thing->tag = "Ball";
    hoop.OnTriggerEnter(*col);
    EXPECT_TRUE(C<engine::ParticleSystem>("Hoop/Confetti").isPlaying());
}

TEST_F(CharactersTest, GoalkeepersMoveOnlyWhileTheFootballIsHeld) {
    ASSERT_EQ(game::Football::instance.Get(), &C<game::Football>("Goal"));
    glm::vec3 at = Pos("Goal/Keeper 1");
    Run(0.5f);
    EXPECT_EQ(Pos("Goal/Keeper 1"), at);
    game::Football::instance->EnableGoalKeeper();
    Run(0.5f);
    EXPECT_GT(glm::distance(Pos("Goal/Keeper 1"), at), 0.1f);
    game::Football::instance->DisableGoalKeeper();
    at = Pos("Goal/Keeper 2");
    Run(0.5f);
    EXPECT_EQ(Pos("Goal/Keeper 2"), at);
}

// ---- props ----

TEST_F(CharactersTest, RotatorTurnsAtTheSameSpeedAtAnyFrameRate) {
    auto& fan = C<game::Rotator>("Fan");
    fan.isRotate = false;
    auto* t = Obj("Fan")->transform();
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        // Starting from no rotation makes the angle read below equal to the turn made in this
        // round. The three rates run 15, 30 and 72 frames; a fixed 3 degrees a frame would give
        // 45, 90 and 216 degrees instead of 90 each time.
        t->SetLocalRotation(glm::quat(1, 0, 0, 0));
        fan.isRotate = true;
        int frames = int(std::lround(fps / 2)); // half a second
        for (int i = 0; i < frames; ++i) world.Frame(1 / fps);
        fan.isRotate = false;
        // 3 degrees a frame at 60 frames a second: 90 degrees in half a second.
        EXPECT_NEAR(glm::degrees(glm::angle(t->localRotation())), 90.0f, 0.5f) << fps;
    }
}

TEST_F(CharactersTest, CatStatuePlaysItsNamedPose) {
    EXPECT_EQ(C<engine::Animator>("Statue").GetCurrentStateName(), "Cat_Sit");
    auto& cat = C<game::CatAnim>("Statue");
    cat.state = "Sleep";
    Obj("Statue")->SetActive(false);
    Obj("Statue")->SetActive(true);
    EXPECT_EQ(C<engine::Animator>("Statue").GetCurrentStateName(), "Cat_Sleep");
}

TEST_F(CharactersTest, TrafficComesInPairsAndTheCatsButtonStopsAtTheEndOfItsList) {
    auto* o = world.CreateObject("Traffic");
    auto* tm = o->AddComponent<game::TrafficManager>();
    tm->time = 1;
    auto make = [&](const char* name) {
        auto* x = world.CreateObject(name);
        // The objects start switched off, so one that shows up later was switched on by the
        // manager.
        x->SetActive(false);
        return engine::Ref<engine::GameObject>(x);
    };
    tm->TrafficLine1 = {make("A1"), make("A2")};
    tm->TrafficLine2 = {make("B1"), make("B2"), make("B3")};
    tm->Cat = {make("C1"), make("C2")};
    world.Frame(kStep);
    EXPECT_TRUE(Shown("A1") && Shown("B1"));
    EXPECT_FALSE(Shown("A2") || Shown("B2"));
    Run(1.1f);
    EXPECT_TRUE(Shown("A2") && Shown("B2"));
    Run(3);
    EXPECT_FALSE(Shown("B3")) << "as many pairs as the first line holds";
    tm->EnableCats();
    EXPECT_TRUE(Shown("C1"));
    Run(2.1f);
    EXPECT_TRUE(Shown("C2"));
    tm->EnableCats(); // past the end: nothing, no fault
    tm->EnableCats();
    EXPECT_EQ(tm->catCount, 2);
    EXPECT_FALSE(tm->IsInvoking("EnableCats"));
}

// A knob of 40 units on a 400-unit dial in a canvas, and a path of three points.
class UiPropsTest : public CharactersTest {
protected:
    engine::GameObject* canvas = nullptr;
    void SetUp() override {
        CharactersTest::SetUp();
        // A fixed screen size makes pixel (960, 540) the exact centre, where the shape test
        // presses. The input is reset because it is shared state, and a press left by an earlier
        // test would carry over.
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        canvas = world.CreateObject("Toys");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    engine::GameObject* Ui(const char* name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size) {
        auto* o = world.CreateObject(name);
        o->transform()->SetParent(parent->transform(), false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return o;
    }
};

TEST_F(UiPropsTest, RadialSliderKeepsCountingAfterBeingHiddenAndShownAgain) {
    auto* dial = Ui("Dial", canvas, {0, 0}, {400, 400});
    Ui("Knob", dial, {100, 0}, {40, 40});
    auto* label = Ui("Label", canvas, {0, 300}, {400, 60})->AddComponent<engine::Text>();
    auto* s = dial->AddComponent<game::RadialSlider>();
    s->valueInfoText = label;
    s->valueChangeSpeed = 5;
    s->radius = 100;
    Run(0.2f);
    EXPECT_EQ(label->text, "VALUE : 100");
    dial->SetActive(false);
    Run(0.2f);
    dial->SetActive(true);
    // The old text already holds the expected value. Only after clearing it does a match prove
    // that something wrote the label again.
    label->text.clear();
    Run(0.2f);
    EXPECT_EQ(label->text, "VALUE : 100") << "the stepping routine runs again";
}

// Worked by hand: turning from (1,0) to (0,1) about the origin has the cross product 1*1 - 0*0 =
// 1, which is left. Swapping the points gives -1, and points in line give 0, which counts as not
// left.
TEST(RadialSliderTurn, CounterClockwiseIsLeft) {
    glm::vec3 c(0, 0, 0);
    EXPECT_TRUE(game::RadialSlider::isLeft(c, {1, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(game::RadialSlider::isLeft(c, {0, 1, 0}, {1, 0, 0}));
    EXPECT_FALSE(game::RadialSlider::isLeft(c, {1, 0, 0}, {2, 0, 0})) << "no turn";
}

TEST_F(UiPropsTest, DrawShapesFillsOnlyWhileHeldAndFollowsThePath) {
    auto* area = Ui("Shape", canvas, {0, 0}, {600, 600});
    std::vector<engine::Ref<engine::RectTransform>> pts;
    // The corners of a square with side 100. The marker starts at (50, 50), off this path, so
    // finding it at (0, 0) after one frame shows that it was moved there.
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(100, 0), glm::vec2(100, 100), glm::vec2(0, 100)})
        pts.emplace_back(Ui("P", area, p, {10, 10})->GetComponent<engine::RectTransform>());
    auto* marker = Ui("Marker", area, {50, 50}, {0, 0})->GetComponent<engine::RectTransform>();
    auto* fill = area->AddComponent<engine::Image>();
    fill->SetFillAmount(0);
    auto* d = area->AddComponent<game::DrawShapes>();
    d->linkedPoints = pts;
    d->Marker = marker;
    d->ShapeDraw = fill;
    d->moveSpeed = 0.5f;
    world.Frame(kStep);
    EXPECT_EQ(marker->anchoredPosition, glm::vec2(0, 0)) << "starts on its first point";
    Run(0.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0) << "nothing without a press";
    engine::Input::SetMouse({960, 540}, true);
    Run(0.5f);
    float held = fill->fillAmount();
    // A speed of 0.5 a second held for 0.5 s fills 0.25; the tolerance covers a frame or so at
    // either end.
    EXPECT_NEAR(held, 0.25f, 0.02f);
    EXPECT_GT(d->currPoint, 0);
    EXPECT_LE(d->currPoint, int(pts.size()));
    glm::vec2 at = marker->anchoredPosition;
    engine::Input::BeginFrame();
    engine::Input::SetMouse({960, 540}, false);
    Run(0.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), held) << "lifting the finger pauses the fill";
    EXPECT_EQ(marker->anchoredPosition, at) << "and the marker";
    engine::Input::BeginFrame();
}

} // namespace
