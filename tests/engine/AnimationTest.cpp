/*
 * Checks the animator, a state machine whose controllers are read from YAML, and a simpler player
 * that runs clips by name. The fixture loads a test project, builds a Chest/Lid object with an
 * animator and an event probe, and steps the world 0.1 s at a time. Clip events reach the probe by
 * method name, and it stamps them with game time so that order and moment are compared together.
 * Controllers sit in a cache that outlives a test, so it is cleared before and after.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
constexpr float kStep = 0.1f;

// Receives clip events and notes what came in, and when.
class EventProbe : public Component {
public:
    // Each entry is a text, '@' and the time in tenths of a second: a creak heard at 0.5 s is "Say
    // creak@5".
    std::vector<std::string> heard;
    void CutSceneEnd() { Note("CutSceneEnd"); }
    void Say(const std::string& what) { Note("Say " + what); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    bool IsPassive() const override { return true; }

private:
    // Rounding keeps a time such as 1.4999 s at 15 rather than 14.
    void Note(const std::string& s) { heard.push_back(s + "@" + std::to_string(int(Time::time() * 10 + 0.5f))); }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Get());
        TypeRegistry::Get()
            .Add<EventProbe>("AnimEventProbe")
            .Method("CutSceneEnd", &EventProbe::CutSceneEnd)
            .Method("Say", &EventProbe::Say)
            .Method("Count", &EventProbe::Count);
        Project::Load(CATGAME_TEST_FIXTURES "/avfx");
        AnimatorController::ClearCache();
        AddAnimationSystems(world);
    }
    void TearDown() override {
        AnimatorController::ClearCache();
        Project::Reset();
    }
    // The animator and probe sit on the child Lid, and the parent is always named Chest, whatever
    // the controller. With active false, Lid is switched off before its components are added, so
    // no state starts.
    Animator* Make(const std::string& controller, EventProbe** probe = nullptr, bool active = true) {
        GameObject* o = world.CreateObject("Chest");
        GameObject* lid = world.CreateObject("Lid", o->transform());
        if (!active) lid->SetActive(false);
        auto* p = lid->AddComponent<EventProbe>();
        if (probe) *probe = p;
        auto* a = lid->AddComponent<Animator>();
        a->controller = controller;
        // Added after activation, so OnEnable already ran with an empty name: turn it over once.
        a->SetEnabled(false);
        a->SetEnabled(true);
        return a;
    }
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) world.Frame(kStep);
    }
    World world;
};

using Heard = std::vector<std::string>;
} // namespace

TEST_F(AnimationTest, TriggerMovesToItsStateAndIsConsumed) {
    Animator* a = Make("Chest");
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");
    Run(0.5f);
    EXPECT_TRUE(a->IsInState("Closed"));

    a->SetBool("locked", true);
    // 'locked' blocks the transition for three steps, so the trigger has to survive steps in which
    // it cannot be used.
    a->SetTrigger("openChest");
    Run(0.3f);
    EXPECT_TRUE(a->IsInState("Closed")) << "a trigger waits while another condition fails";
    EXPECT_TRUE(a->IsTriggerSet("openChest"));

    a->SetBool("locked", false);
    world.Frame(kStep);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_FALSE(a->IsTriggerSet("openChest")) << "the transition consumes its trigger";
    // The step that takes the transition gives no time to the new state, which is why the 1.9 s
    // below reads as 0.95 of the 2 s clip.
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);

    // Exit time: Open (2 s) hands over to Opened once its clip has run.
    Run(1.9f);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_NEAR(a->normalizedTime(), 0.95f, 1e-4f);
    Run(0.1f);
    EXPECT_TRUE(a->IsInState("Opened"));
}

TEST_F(AnimationTest, ConditionsOfEachKindPickTheirState) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // The numbers sit on both sides of a limit: speed 0.6 passes 'greater' and 0.5 does not. The
    // wrong-type case sets values that would pick Flagged or Third if they were converted.
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"bool equals true", [](Animator& a) { a.SetBool("flag", true); }, "Flagged"},
        {"float greater", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "Fast"},
        {"float at the threshold is not greater", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "Idle"},
        {"float less", [](Animator& a) { a.SetFloat("speed", -1.0f); }, "Backwards"},
        {"int equals", [](Animator& a) { a.SetInt("count", 3); }, "Third"},
        {"int not equal", [](Animator& a) { a.SetInt("count", 2); }, "Idle"},
        {"an Any transition wins", [](Animator& a) { a.SetBool("flag", true); a.SetTrigger("jump"); }, "Jumping"},
        {"wrong type is ignored", [](Animator& a) { a.SetInt("flag", 1); a.SetFloat("count", 3); }, "Idle"},
        {"non-finite float is ignored", [](Animator& a) { a.SetFloat("speed", std::nanf("")); }, "Idle"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        Animator* a = Make("Mover");
        c.set(*a);
        world.Frame(kStep);
        EXPECT_EQ(a->GetCurrentStateName(), c.expected) << c.what;
        DestroyImmediate(a->gameObject()->parent());
    }
}

TEST_F(AnimationTest, ClipEventsFireAtTheirTimesAndNotAfterLeavingEarly) {
    EventProbe* probe = nullptr;
    Animator* a = Make("Chest", &probe);
    a->Play("Open");
    Run(2.0f);
    // Times are tenths of a second of game time; the event at 0 fires on the first step.
    EXPECT_EQ(probe->heard, (Heard{"Say start@1", "Say creak@5", "CutSceneEnd@15"}));

    probe->heard.clear();
    a->Play("Open");
    Run(1.0f);
    a->Play("Closed"); // leaves before 1.5 s
    Run(2.0f);
    // Play came at 2.0 s, so the events land at 2.1 s and 2.5 s. CutSceneEnd would have come at
    // 3.5 s, but the state was left at 3.0 s.
    EXPECT_EQ(probe->heard, (Heard{"Say start@21", "Say creak@25"}));
}

TEST_F(AnimationTest, LoopingClipFiresItsEventEachLoop) {
    EventProbe* probe = nullptr;
    // Idle is the default state, so no Play call is needed. Steps end on tenths, so an event at
    // 0.25 s is heard on the step that ends at 0.3 s.
    Make("Mover", &probe);
    Run(3.0f);
    // Idle loops every second with Count(7) at 0.25 s into each loop.
    EXPECT_EQ(probe->heard, (Heard{"Count 7@3", "Count 7@13", "Count 7@23"}));
}

TEST_F(AnimationTest, EnablingAndActivationStartTheDefaultState) {
    Animator* a = Make("Chest", nullptr, /*active=*/false);
    EXPECT_EQ(a->GetCurrentStateName(), "") << "no state before the object first goes live";
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsInState("Closed"));

    a->Play("Opened", 0.5f);
    Run(0.2f);
    EXPECT_TRUE(a->IsInState("Opened"));
    float before = a->stateTime();
    a->SetEnabled(false);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a->stateTime(), before) << "a disabled animator holds still";
    // Enabling again restarts the default state; it does not go back to Opened.
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsInState("Closed"));
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);

    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsInState("Closed"));
}

TEST_F(AnimationTest, SpeedAndTimeScaleScaleTheClip) {
    Animator* a = Make("Chest");
    a->Play("Open");
    // Both factors must count: 1 s at time scale 0.5 and speed 2 gives 1 s of clip, where losing
    // one would give 2 s or 0.5 s.
    a->speed = 2;
    Time::SetTimeScale(0.5f);
    Run(1.0f);
    // The time scale is global, so it is restored here or later tests would run at half speed.
    Time::SetTimeScale(1);
    EXPECT_NEAR(a->stateTime(), 1.0f, 1e-4f);
}

TEST_F(AnimationTest, MissingEventMethodIsReportedOnce) {
    LogCapture logs;
    Animator* a = Make("Chest"); // no probe: nobody takes CutSceneEnd or Say
    // Make always adds a probe, so it has to be taken away for the events to find no receiver.
    DestroyImmediate(a->GetComponent<EventProbe>());
    a->Play("Open");
    Run(2.0f);
    a->Play("Open");
    Run(2.0f);
    int errors = 0;
    // Only CutSceneEnd is counted, because the unheard Say events may log errors of their own.
    for (auto& l : logs.Lines())
        if (l.level == LogLevel::Error && l.text.find("'CutSceneEnd'") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Chest/Lid"));
}

TEST_F(AnimationTest, BadControllersAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"parameters: []\n", 1, "needs a list 'states'"},
        {"states:\n  - name: A\n    length: 0\n", 3, "above 0"},
        {"states:\n  - name: A\n  - name: A\n", 3, "declared twice"},
        {"states:\n  - name: A\n    length: 1\n    events:\n      - { time: 2, method: X }\n", 5, "within the clip"},
        {"states: [{name: A}]\ntransitions:\n  - { from: A, to: B, hasExitTime: true }\n", 3, "unknown state 'B'"},
        {"states: [{name: A}]\ntransitions:\n  - from: A\n    to: A\n    conditions: [{ parameter: go }]\n", 5, "unknown parameter"},
        {"parameters: [{name: b, type: bool}]\nstates: [{name: A}]\ntransitions:\n  - from: A\n    to: A\n"
         "    conditions:\n      - { parameter: b, greater: 1 }\n",
         7, "equals or notEqual"},
        {"parameters: [{name: p, type: vector}]\nstates: [{name: A}]\n", 1, "float, int, bool or trigger"},
        {"states: [{name: A}]\ntransitions:\n  - { from: A, to: A }\n", 3, "needs conditions or hasExitTime"},
        {"states: [{name: A}]\ndefaultState: B\n", 2, "default state 'B'"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::ParseText(c.text, "bad.yaml");
            // Reached only if parsing did not throw. An exception of another type passes the catch
            // below and fails the test too.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("bad.yaml:" + std::to_string(c.line) + ":"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        }
    }
}

TEST_F(AnimationTest, BrokenControllerFileLeavesTheAnimatorIdleWithAnError) {
    // Loading directly throws, while an animator given the same name logs the error and stays
    // without a state.
    EXPECT_THROW(AnimatorController::Load("Broken"), DataError);
    EXPECT_THROW(AnimatorController::Load("NoSuchController"), DataError);
    LogCapture logs;
    Animator* a = Make("Broken");
    EXPECT_FALSE(a->HasController());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Broken.yaml:4:"));
    a->SetTrigger("x");
    a->Play("A");
    Run(0.2f);
    EXPECT_EQ(a->GetCurrentStateName(), "");
}

TEST_F(AnimationTest, ControllersAreSharedFromTheCache) {
    // Both pointers are alive during the comparison, so equal addresses mean one shared object.
    EXPECT_EQ(AnimatorController::Load("Chest").get(), AnimatorController::Load("Chest").get());
}

TEST_F(AnimationTest, LegacyAnimationPlaysClipsByName) {
    auto* anim = world.CreateObject("Door")->AddComponent<Animation>();
    anim->clips = {{"open", 0.5f, false}, {"wobble", 0.3f, true}};
    anim->playAutomatically = false;
    EXPECT_FALSE(anim->isPlaying());
    // With no name given, Play is expected to take "open", the first in the list. The runs then
    // stop at 0.4 s and 0.6 s, either side of its 0.5 s length.
    anim->Play();
    EXPECT_TRUE(anim->IsPlaying("open"));
    Run(0.4f);
    EXPECT_TRUE(anim->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(anim->isPlaying()) << "a clip that does not loop ends after its length";

    EXPECT_TRUE(anim->Play("wobble"));
    // 1 s is over three times the clip's 0.3 s, so it must have looped to be still playing.
    Run(1.0f);
    EXPECT_TRUE(anim->IsPlaying("wobble"));
    anim->Rewind();
    EXPECT_FLOAT_EQ(anim->time(), 0.0f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());

    LogCapture logs;
    EXPECT_FALSE(anim->Play("fly"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no clip 'fly'"));
}
