/*
 * Steps a World frame by frame and checks when component callbacks, delayed calls, routines,
 * destruction, lookups and posted tasks take effect. Probe components write lines such as
 * "a1.Start" to one shared Journal; a test acts, calls Frame and compares the lines, order
 * included. Take empties the journal as it reads it, so a comparison covers only what happened
 * since the last one. Journal and project are global, so the fixture clears the first before a
 * test and resets the second after it. Exceptions thrown inside a frame are expected in the log,
 * not in the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CoreTestTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

using namespace engine;
using coretest::Journal;
using coretest::Probe;

namespace {
// Frame counts below follow from this step: 0.5 s is 30 frames, 0.1 s is 6.
constexpr float kStep = 1.0f / 60.0f;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::RegisterCoreTestTypes();
        Project::Load(CATGAME_TEST_FIXTURES "/core");
        Journal().clear();
    }
    void TearDown() override { Project::Reset(); }

    // On an active object AddComponent runs Awake and OnEnable at once, before the label is set,
    // so those lines begin with the default "probe". Under an inactive parent they come later and
    // carry the label.
    Probe* Make(const std::string& label, Transform* parent = nullptr) {
        auto* p = world.CreateObject(label, parent)->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    // Root{A, B{C}} and Other, started.
    struct Tree {
        GameObject* root;
        Probe *a, *b, *c, *other;
    };
    Tree MakeTree() {
        auto* root = world.CreateObject("Root");
        Probe* a = Make("A", root->transform());
        Probe* b = Make("B", root->transform());
        Probe* c = Make("C", b->transform());
        Probe* other = Make("Other");
        // Gets every Start out of the way before the test changes the tree.
        world.Frame(kStep);
        return {root, a, b, c, other};
    }
    std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
    // Gtest calls TearDown before it destroys the fixture, so Project::Reset runs while this world
    // still exists.
    World world;
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(CoreTest, LifeCycleOrderAcrossASceneLoad) {
    // Loads before it returns, so Awake and OnEnable are in the journal without a frame. Start
    // waits for the first Frame.
    world.LoadSceneNow(0);
    // Every Awake/OnEnable of the file, in file order, and nothing of the inactive object.
    EXPECT_EQ(Take(), (Lines{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "keeper.Awake", "keeper.OnEnable"}));
    world.DontDestroyOnLoad(world.FindByPath("Keeper"));
    // Updates are journalled only on request, so the probes of the next scene have to be switched
    // on again after the load.
    for (auto* p : world.FindObjectsOfType<Probe>()) p->logUpdates = true;
    world.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"a1.Start", "a2.Start", "keeper.Start", "a1.Update", "a2.Update", "keeper.Update"}));

    // Only a request: the switch happens inside the next Frame, after the updates.
    world.LoadScene("Scene B");
    world.Frame(kStep); // the old scene still updates in the frame of the request
    Lines load = Take();
    // Keeper appears among the updates but not in the teardown, since it was taken out of the
    // scene. The new scene is awake before Frame returns, but its Start lines come a frame later.
    Lines expected{"a1.Update", "a2.Update", "keeper.Update",
                   // old scene goes: disable then destroy, children first
                   "a1.OnDisable", "a1.OnDestroy", "hidden.OnDestroy", "a2.OnDisable", "a2.OnDestroy",
                   "b1.Awake", "b1.OnEnable", "b2.Awake", "b2.OnEnable"};
    // "hidden" was never awake: it gets no OnDestroy.
    expected.erase(std::find(expected.begin(), expected.end(), "hidden.OnDestroy"));
    EXPECT_EQ(load, expected);
    EXPECT_EQ(world.ActiveScene()->name, "Scene B");
    EXPECT_EQ(world.ActiveScene()->buildIndex, 1);

    for (auto* p : world.FindObjectsOfType<Probe>()) p->logUpdates = true;
    world.Frame(kStep);
    // The kept object now updates ahead of the new scene's objects and gets no second Start. Both
    // new Start calls run before any Update of the frame.
    EXPECT_EQ(Take(), (Lines{"b1.Start", "b2.Start", "keeper.Update", "b1.Update", "b2.Update"}));
    // References between objects of the file are resolved.
    auto* b1 = world.FindByPath("B1")->GetComponent<Probe>();
    auto* b2 = world.FindByPath("B2")->GetComponent<Probe>();
    EXPECT_EQ(b1->peer.Get(), b2);
    EXPECT_EQ(b2->target.Get(), b1->gameObject());
    EXPECT_NE(world.FindByPath("Keeper"), nullptr);
}

TEST_F(CoreTest, InactiveObjectWakesAtFirstActivationAndDisabledComponentStillAwakes) {
    auto* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    auto* p = Make("child", parent->transform());
    auto* q = world.CreateObject("Other")->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Lines{"probe.Awake", "probe.OnEnable"})); // "Other" is active
    q->label = "other";
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"child.Awake", "child.OnEnable"}));
    p->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"child.OnDisable"}));
    world.Frame(kStep);
    // A disabled component waits for its Start until it is enabled.
    EXPECT_EQ(Take(), (Lines{"other.Start"}));
    p->SetEnabled(true);
    world.Frame(kStep);
    // OnEnable comes from SetEnabled itself, Start from the frame after it.
    EXPECT_EQ(Take(), (Lines{"child.OnEnable", "child.Start"}));
}

TEST_F(CoreTest, DelayedCalls) {
    // Disabling the component or hiding its object does not hold back a delayed call, so those
    // rows still expect one ping. Cancelling or destroying does stop it.
    struct Case {
        const char* name;
        std::function<void(Probe&)> during; // applied right after scheduling
        int expectedPings;
    };
    std::vector<Case> cases = {
        {"plain", [](Probe&) {}, 1},
        {"while disabled", [](Probe& p) { p.SetEnabled(false); }, 1},
        {"while hidden", [](Probe& p) { p.gameObject()->SetActive(false); }, 1},
        {"cancelled", [](Probe& p) { p.CancelInvoke("Ping"); }, 0},
        {"cancel all", [](Probe& p) { p.CancelInvoke(); }, 0},
        {"destroyed", [](Probe& p) { Destroy(p.gameObject()); }, 0},
        {"component destroyed", [](Probe& p) { DestroyImmediate(&p); }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row, so no object or pending call carries over to the next.
        World w;
        auto* obj = w.CreateObject("X");
        auto* p = obj->AddComponent<Probe>();
        // In the last rows the probe is destroyed and p is left dangling, so after the change the
        // test goes through this reference, which then reads empty.
        Ref<Probe> ref(p);
        p->Invoke("Ping", 0.5f);
        EXPECT_TRUE(p->IsInvoking("Ping"));
        c.during(*p);
        Journal().clear();
        // 29 frames are 0.483 s, short of the 0.5 s delay. The three below reach 0.533 s, which
        // leaves room for rounding in the summed steps.
        for (int i = 0; i < 29; ++i) w.Frame(kStep);
        EXPECT_EQ(ref ? ref->count : 0, 0); // not before its time
        for (int i = 0; i < 3; ++i) w.Frame(kStep);
        int pings = int(std::count(Journal().begin(), Journal().end(), "probe.Ping"));
        EXPECT_EQ(pings, c.expectedPings);
        if (ref) {
            EXPECT_FALSE(ref->IsInvoking("Ping"));
        }
    }
}

TEST_F(CoreTest, DelayedCallsHoldAtTimeScaleZeroAndRepeat) {
    auto* p = Make("p");
    p->Invoke("Ping", 0.1f);
    // Delayed calls run on scaled time: 60 frames at scale 0 bring the call no nearer, yet it
    // stays pending.
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) world.Frame(kStep);
    EXPECT_EQ(p->count, 0);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Time::SetTimeScale(1);
    // Six frames would land exactly on 0.1 s, where rounding decides; the seventh is clearly past
    // it.
    for (int i = 0; i < 7; ++i) world.Frame(kStep);
    EXPECT_EQ(p->count, 1);

    p->InvokeRepeating("Ping", 0.0f, 0.25f);
    for (int i = 0; i < 60; ++i) world.Frame(kStep); // 1 s: at 0, .25, .5, .75, 1.0
    // The 1 is the single call from before; the repeats add five.
    EXPECT_EQ(p->count, 1 + 5);
    // A repeating call does not end by itself, unlike the single one, so it has to be cancelled
    // before IsInvoking reads false.
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking());
}

TEST_F(CoreTest, InvokeOfAnUnknownMethodIsReported) {
    LogCapture log;
    auto* p = Make("p");
    // The name is checked at the call itself: an unknown one is logged and nothing is scheduled,
    // so no frame is needed here.
    p->Invoke("NoSuchMethod", 0);
    EXPECT_FALSE(p->IsInvoking());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchMethod"));
}

namespace {
// Goes through three kinds of wait and leaves a mark after each. The coroutine keeps only copies
// of the two pointers, so the probe and the list must stay valid as long as it can still be
// resumed.
Routine Blink(Probe* p, std::vector<std::string>* out) {
    out->push_back("start");
    co_await WaitForSeconds{0.5f};
    out->push_back("half");
    co_await NextFrame{};
    out->push_back("next");
    co_await WaitUntil{[p] { return p->flag; }};
    out->push_back("flag");
}

Routine Inner(std::vector<std::string>* out) {
    out->push_back("inner-start");
    co_await WaitForSeconds{0.1f};
    out->push_back("inner-end");
}

// Waits for a whole routine: "outer-end" may only follow once Inner has run to its end, its own
// wait included.
Routine Outer(std::vector<std::string>* out) {
    co_await Inner(out);
    out->push_back("outer-end");
}

// Waits a frame first, so the exception leaves from a resume inside Frame and not from
// StartCoroutine.
Routine Thrower() {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
}
} // namespace

TEST_F(CoreTest, RoutinesWaitAndResume) {
    auto* p = Make("p");
    std::vector<std::string> out;
    p->StartCoroutine(Blink(p, &out));
    EXPECT_EQ(out, (Lines{"start"})); // runs to its first wait at once
    for (int i = 0; i < 29; ++i) world.Frame(kStep);
    EXPECT_EQ(out.size(), 1u);
    // The 30th frame completes the 0.5 s; after 29 the list still held only "start".
    world.Frame(kStep);
    EXPECT_EQ(out.back(), "half");
    world.Frame(kStep);
    EXPECT_EQ(out.back(), "next");
    // The flag is still false, so the condition is asked again and the routine stays where it is.
    world.Frame(kStep);
    EXPECT_EQ(out.back(), "next");
    p->flag = true;
    world.Frame(kStep);
    EXPECT_EQ(out.back(), "flag");
    // A finished routine is dropped from the world's count, not kept as an idle entry.
    EXPECT_EQ(world.RoutineCount(), 0u);

    out.clear();
    p->StartCoroutine(Outer(&out));
    // Ten frames are 0.167 s, enough for the inner wait of 0.1 s and for the outer routine to go
    // on.
    for (int i = 0; i < 10; ++i) world.Frame(kStep);
    EXPECT_EQ(out, (Lines{"inner-start", "inner-end", "outer-end"}));
}

TEST_F(CoreTest, RoutinesStopOnDeactivationAndDestroy) {
    auto* p = Make("p");
    std::vector<std::string> out;
    p->StartCoroutine(Blink(p, &out));
    // Deactivating the object ends its routines for good, whereas a delayed call survives the same
    // change.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    for (int i = 0; i < 60; ++i) world.Frame(kStep);
    EXPECT_EQ(out, (Lines{"start"})); // never resumes, even once active again

    // Disabling the component does not stop them.
    out.clear();
    p->StartCoroutine(Blink(p, &out));
    p->SetEnabled(false);
    // The 30th frame writes "half" and the 31st "next". After that the routine waits on a flag
    // that stays false, so although still alive it adds nothing to the list that the next part
    // clears and reuses.
    for (int i = 0; i < 31; ++i) world.Frame(kStep);
    EXPECT_NE(std::find(out.begin(), out.end(), "half"), out.end());

    out.clear();
    auto* q = Make("q");
    q->StartCoroutine(Blink(q, &out));
    Destroy(q->gameObject());
    for (int i = 0; i < 60; ++i) world.Frame(kStep);
    EXPECT_EQ(out, (Lines{"start"}));

    LogCapture log;
    auto* r = Make("r");
    r->StartCoroutine(Thrower());
    // The one-frame wait ends and the routine throws inside Frame, which must log the error and
    // return normally.
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine broke"));
    EXPECT_TRUE(log.Contains("r")); // names the object
}

TEST_F(CoreTest, RefReadsEmptyAfterDestroy) {
    auto* p = Make("p");
    auto* child = Make("child", p->transform());
    // The child is tracked as well: destroying the parent's object has to empty this reference
    // too.
    Ref<Probe> rp(p), rc(child);
    Ref<GameObject> ro(p->gameObject());
    Destroy(p->gameObject());
    // Still there until the end of the frame, but no longer found by name.
    EXPECT_TRUE(rp);
    EXPECT_EQ(world.Find("p"), nullptr);
    EXPECT_EQ(world.FindByPath("p"), nullptr);
    // The objects go at the end of this frame. From here p and child dangle, and only the
    // references may be read.
    world.Frame(kStep);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(ro);
    EXPECT_EQ(rp.Get(), nullptr);

    auto* q = Make("q");
    Ref<Probe> rq(q);
    // Takes effect at once, with no frame in between. With the earlier probes gone too, the search
    // below has nothing left to find.
    DestroyImmediate(q->gameObject());
    EXPECT_FALSE(rq);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

TEST_F(CoreTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto* bad = Make("bad");
    auto* good = Make("good");
    bad->throwInUpdate = true;
    good->logUpdates = true;
    // The first frame also writes good's Start line, which Take drops, so the second one shows
    // updates alone. The throwing probe was created first, so its failure comes before the update
    // that must still happen.
    world.Frame(kStep);
    Take();
    world.Frame(kStep);
    EXPECT_EQ(Take(), (Lines{"good.Update"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of Probe on bad failed: boom"));
}

TEST_F(CoreTest, MainThreadQueueRunsPostsFromAWorkerAtTheNextFrame) {
    std::thread::id mainId = std::this_thread::get_id(), ranOn;
    int runs = 0;
    std::thread worker([&] {
        world.Post([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    // After the join the task is certainly queued, so a count of 0 shows that Post does not run
    // it. The task itself runs on the thread that calls Frame, which is why plain variables are
    // enough.
    worker.join();
    EXPECT_EQ(runs, 0);
    world.Frame(kStep);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainId);
}

// A pending object hides from find-by-type at any depth; a live sibling stays found.
TEST_F(CoreTest, FindByTypeSkipsPendingObjectsAtAnyDepthAndFindsTheLiveOnes) {
    auto [root, a, b, c, other] = MakeTree();

    // Only marks the object; no frame runs until the end of the test, so all the lookups in
    // between meet pending objects.
    Destroy(a->gameObject());
    EXPECT_EQ(world.FindObjectOfType<Probe>(), b) << "the live sibling of a pending child";
    EXPECT_EQ(world.FindObjectsOfType<Probe>(), (std::vector<Probe*>{b, c, other}));

    Destroy(b->gameObject()); // marks its child too
    EXPECT_EQ(world.FindObjectOfType<Probe>(), other);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(), (std::vector<Probe*>{other}));

    Destroy(root);
    Destroy(other->gameObject());
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Probe>().empty());
    world.Frame(kStep);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
}

// Find-by-type answers from a list kept between hierarchy changes: after each kind of change
// it must answer exactly what a fresh walk of the hierarchy finds, in the same order.
TEST_F(CoreTest, FindByTypeAnswersAsAFreshWalkAfterEveryKindOfChange) {
    // The reference answer: walks down from each root in order and leaves out objects waiting for
    // destruction. The flag decides whether inactive ones count.
    auto walk = [this](bool inactive) {
        std::vector<Probe*> out;
        for (GameObject* r : world.Roots())
            for (Probe* p : r->GetComponentsInChildren<Probe>(inactive))
                if (!p->gameObject()->IsDestroyPending()) out.push_back(p);
        return out;
    };
    auto [root, a, b, c, other] = MakeTree();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The rows work on one tree, each on what the last one left, so their order matters. The
    // component a is gone after "component destroyed now" and c after the frame-end row, so later
    // rows must not touch them.
    const std::vector<Change> changes = {
        {"reparent", [&] { c->transform()->SetParent(other->transform()); }},
        {"sibling order", [&] { other->transform()->SetAsFirstSibling(); }},
        {"child sibling order", [&] { b->transform()->SetAsFirstSibling(); }},
        {"component added", [&] { root->AddComponent<Probe>(); }},
        {"second component on an object", [&] { b->gameObject()->AddComponent<Probe>(); }},
        {"object created under a parent", [&] { Make("D", a->transform()); }},
        {"deactivated", [&] { b->gameObject()->SetActive(false); }},
        {"reactivated", [&] { b->gameObject()->SetActive(true); }},
        {"component destroyed now", [&] { world.DestroyImmediate(a); }},
        {"kept across loads", [&] { world.DontDestroyOnLoad(root); }},
        {"pending destruction", [&] { Destroy(c->gameObject()); }},
        {"destroyed at the frame end", [&] { world.Frame(kStep); }},
        {"object destroyed now", [&] { world.DestroyImmediate(b->gameObject()); }},
    };
    for (const Change& ch : changes) {
        (void)world.FindObjectsOfType<Probe>(); // the answer before the change is kept
        (void)world.FindObjectsOfType<Probe>(true);
        ch.apply();
        EXPECT_EQ(world.FindObjectsOfType<Probe>(), walk(false)) << ch.what;
        EXPECT_EQ(world.FindObjectsOfType<Probe>(true), walk(true)) << ch.what << " (inactive too)";
        std::vector<Probe*> all = walk(false);
        // The single lookup has to agree with the list: its first active probe, or null when it is
        // empty.
        EXPECT_EQ(world.FindObjectOfType<Probe>(), all.empty() ? nullptr : all.front()) << ch.what;
    }
}

// Whatever a task throws, it is logged with where it was posted and the frame goes on.
TEST_F(CoreTest, AThrowingMainThreadTaskIsLoggedAndTheRestOfTheFrameRuns) {
    LogCapture log;
    auto* p = Make("p");
    p->logUpdates = true;
    std::vector<int> ran;
    world.Post([&] { ran.push_back(1); });
    // Not a std::exception, so there is no message to take and the log says "unknown exception".
    // The next task's error is logged with its own text.
    world.Post([] { throw 42; });
    world.Post([] { throw std::runtime_error("sdk said no"); });
    world.Post([&] { ran.push_back(4); });
    // Drops the lines from creating the probe, leaving Start and Update for the check.
    Take();
    world.Frame(kStep);
    // Tasks run in the order they were posted, and the two that throw between them do not stop the
    // fourth.
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update"})) << "Start and Update still ran";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CoreLifecycleTest.cpp:"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed: unknown exception"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed: sdk said no"));

    world.Post([&] { ran.push_back(5); });
    world.Frame(kStep);
    EXPECT_EQ(ran.back(), 5) << "the queue keeps working after a throw";
}

// Calls that need a running world say so once each, instead of doing nothing silently.
TEST(CoreWithoutAWorld, CallsThatNeedAWorldAreReportedOncePerKind) {
    // A world still alive here would take the calls below, and none of the reports would appear,
    // so the test stops at once.
    ASSERT_EQ(World::Current(), nullptr);
    LogCapture log;
    Probe loose;
    for (int i = 0; i < 3; ++i) {
        loose.Invoke("Ping", 1);
        // The cast picks the overload for objects. With no world running even a null is reported,
        // and by the message about the world.
        Destroy(static_cast<GameObject*>(nullptr));
    }
    loose.CancelInvoke(); // nothing can be pending: not worth a word
    int invoke = 0, destroy = 0, other = 0;
    for (auto& line : log.Lines()) {
        if (line.text == "Invoke: no world is running; ignored (reported once)") ++invoke;
        else if (line.text == "Destroy: no world is running; ignored (reported once)") ++destroy;
        else ++other;
    }
    // Three rounds of both calls, yet one line for each kind, and none from CancelInvoke.
    EXPECT_EQ(invoke, 1);
    EXPECT_EQ(destroy, 1);
    EXPECT_EQ(other, 0);
    {
        World w; // a world again: the next stretch without one is reported afresh
    }
    loose.Invoke("Ping", 1);
    // The capture still holds the two earlier lines; the third is the new report for Invoke.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(CoreTest, TimeIsCappedAndScaled) {
    world.Frame(1.0f);
    // Scaled time is capped at a third of a second per frame, while the unscaled value keeps the
    // full second.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    Time::SetTimeScale(0.5f);
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_EQ(Time::frameCount(), 2);
    // A step that is not a number counts as 0, so it cannot spread into anything multiplied by the
    // delta time.
    world.Frame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(CoreTest, QuitAndFocusReachEnabledComponents) {
    Make("a");
    // Disabled, so it must receive neither the focus change nor the quit.
    Make("b")->SetEnabled(false);
    Take();
    world.SendApplicationFocus(false);
    world.Quit();
    EXPECT_EQ(Take(), (Lines{"a.Blur", "a.Quit"}));
    // Quit tells the components and records the request; the world itself is still there to be
    // asked.
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(CoreTest, PrefabsAndResources) {
    const Prefab& crate = Prefab::Named("Crate");
    auto* obj = world.Instantiate(crate, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->tag, "Gem");
    auto* lid = obj->transform()->Find("Lid");
    ASSERT_NE(lid, nullptr);
    // The instance stands at (5, 0, 0), so the lid's own offset in the prefab is (0, 1, 0).
    EXPECT_EQ(lid->position(), glm::vec3(5, 1, 0));
    // References inside a prefab are relative to its root, per instance.
    EXPECT_EQ(obj->GetComponent<Probe>()->target.Get(), lid->gameObject());
    EXPECT_EQ(lid->GetComponent<Probe>()->target.Get(), obj);
    auto* second = world.Instantiate(crate);
    // The second instance must point at its own lid. A reference shared through the prefab would
    // lead to the first one's.
    EXPECT_EQ(second->GetComponent<Probe>()->target->parent(), second);

    const Prefab* gem = Resources::Load("Levels/Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(world.Instantiate(*gem)->GetComponent<Probe>()->label, "gem");
    LogCapture log;
    EXPECT_EQ(Resources::Load("Levels/Missing"), nullptr);
    // A path that climbs out with ".." gives null as well, not an exception.
    EXPECT_EQ(Resources::Load("../core/build"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Levels/Missing"));
}
