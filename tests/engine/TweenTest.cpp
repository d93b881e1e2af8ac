/*
 * Plays transform tweens, generic getter and setter tweens and delayed calls for known spans of
 * time, then checks the written values, the handle state and the callback counts. A tween takes
 * its start value and claims its property when it begins in an update, not when it is created, so
 * the tests run at least one frame before checking which tween won. Callbacks capture locals by
 * reference, so those locals have to live as long as the tweens that use them. The handle lifetime
 * and ease tests do without the fixture, the first because it must end its world early and the
 * second because it needs none.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using tweentest::kStep;
using tweentest::Near;
using tweentest::SameRotation;

namespace {

class TweenCoreTest : public tweentest::TweenFixture {};

// ---- every tween kind reaches its end at its duration, completing once ----

struct KindCase {
    const char* name;
    std::function<Tween(Transform*)> start;    // a 0.5 s tween on the transform
    // Has to be false halfway and true from the end onwards, so a row whose end equals its
    // starting state would fail the halfway check.
    std::function<bool(Transform*)> atEnd;
};

TEST_F(TweenCoreTest, EveryKindReachesItsEndAtItsDurationAndCompletesOnce) {
    // Generic tweens write into these, with the prop's transform as the target.
    float f = 0;
    // Declared ahead of the table because the lambdas in it hold references to these for the whole
    // loop.
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::quat q{1, 0, 0, 0};
    Color c = Color::white;
    const std::vector<KindCase> cases = {
        {"float", [&](Transform* t) { return Tweens::To(t, [&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f); },
         [&](Transform*) { return f == 3.0f; }},
        {"vec2", [&](Transform* t) { return Tweens::To(t, [&] { return v2; }, [&](glm::vec2 x) { v2 = x; }, glm::vec2(4, -2), 0.5f); },
         [&](Transform*) { return v2 == glm::vec2(4, -2); }},
        {"vec3", [&](Transform* t) { return Tweens::To(t, [&] { return v3; }, [&](glm::vec3 x) { v3 = x; }, glm::vec3(1, 2, 3), 0.5f); },
         [&](Transform*) { return v3 == glm::vec3(1, 2, 3); }},
        {"quat", [&](Transform* t) { return Tweens::To(t, [&] { return q; }, [&](glm::quat x) { q = x; }, Euler(0, 90, 0), 0.5f); },
         [&](Transform*) { return SameRotation(q, Euler(0, 90, 0)); }},
        {"Color", [&](Transform* t) { return Tweens::To(t, [&] { return c; }, [&](Color x) { c = x; }, Color::clear, 0.5f); },
         [&](Transform*) { return c == Color::clear; }},
        {"DOMove", [](Transform* t) { return DOMove(t, {1, 2, 3}, 0.5f); }, [](Transform* t) { return Near(t->position(), {1, 2, 3}); }},
        {"DOMoveX", [](Transform* t) { return DOMoveX(t, 5, 0.5f); }, [](Transform* t) { return Near(t->position(), {5, 1, 0}); }},
        {"DOMoveY", [](Transform* t) { return DOMoveY(t, 5, 0.5f); }, [](Transform* t) { return Near(t->position(), {0, 5, 0}); }},
        {"DOMoveZ", [](Transform* t) { return DOMoveZ(t, 5, 0.5f); }, [](Transform* t) { return Near(t->position(), {0, 1, 5}); }},
        {"DOLocalMove", [](Transform* t) { return DOLocalMove(t, {1, 2, 3}, 0.5f); },
         [](Transform* t) { return Near(t->localPosition(), {1, 2, 3}); }},
        {"DOLocalMoveX", [](Transform* t) { return DOLocalMoveX(t, -2, 0.5f); }, [](Transform* t) { return Near(t->localPosition(), {-2, 1, 0}); }},
        {"DOLocalMoveY", [](Transform* t) { return DOLocalMoveY(t, -2, 0.5f); }, [](Transform* t) { return Near(t->localPosition(), {0, -2, 0}); }},
        {"DOLocalMoveZ", [](Transform* t) { return DOLocalMoveZ(t, -2, 0.5f); }, [](Transform* t) { return Near(t->localPosition(), {0, 1, -2}); }},
        {"DORotate", [](Transform* t) { return DORotate(t, {0, 90, 0}, 0.5f); },
         [](Transform* t) { return SameRotation(t->rotation(), Euler(0, 90, 0)); }},
        {"DOLocalRotate", [](Transform* t) { return DOLocalRotate(t, {30, 0, 0}, 0.5f); },
         [](Transform* t) { return SameRotation(t->localRotation(), Euler(30, 0, 0)); }},
        {"DOLocalRotate beyond 360", [](Transform* t) { return DOLocalRotate(t, {0, 450, 0}, 0.5f, RotateMode::FastBeyond360); },
         [](Transform* t) { return SameRotation(t->localRotation(), Euler(0, 90, 0)); }},
        {"DOLocalRotateQuaternion", [](Transform* t) { return DOLocalRotateQuaternion(t, Euler(0, 0, 45), 0.5f); },
         [](Transform* t) { return SameRotation(t->localRotation(), Euler(0, 0, 45)); }},
        {"DOLookAt", [](Transform* t) { return DOLookAt(t, {10, 1, 0}, 0.5f); },
         [](Transform* t) { return Near(t->forward(), {1, 0, 0}); }},
        {"DOScale uniform", [](Transform* t) { return DOScale(t, 2.0f, 0.5f); }, [](Transform* t) { return Near(t->localScale(), {2, 2, 2}); }},
        {"DOScale vec3", [](Transform* t) { return DOScale(t, glm::vec3(1, 2, 3), 0.5f); },
         [](Transform* t) { return Near(t->localScale(), {1, 2, 3}); }},
        {"DOScaleX", [](Transform* t) { return DOScaleX(t, 3, 0.5f); }, [](Transform* t) { return Near(t->localScale(), {3, 1, 1}); }},
        {"DOScaleY", [](Transform* t) { return DOScaleY(t, 3, 0.5f); }, [](Transform* t) { return Near(t->localScale(), {1, 3, 1}); }},
        {"DOScaleZ", [](Transform* t) { return DOScaleZ(t, 3, 0.5f); }, [](Transform* t) { return Near(t->localScale(), {1, 1, 3}); }},
        {"DelayedCall", [](Transform*) { return Tweens::DelayedCall(0.5f, [] {}); }, [](Transform*) { return true; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* t = MakeTransform();
        // Starting at y = 1 exposes a one-axis tween that disturbs the other axes: DOMoveX to 5
        // must give (5, 1, 0). It also puts the prop level with the DOLookAt point (10, 1, 0), so
        // its forward has to become exactly +x.
        t->SetPosition({0, 1, 0});
        int completions = 0;
        Tween tw = k.start(t).OnComplete([&] { ++completions; });
        ASSERT_TRUE(tw.IsActive());
        Play(0.25f);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tw.IsPlaying());
        // A delayed call has no value to inspect and its atEnd is constantly true, so the halfway
        // check cannot apply to it.
        if (std::string(k.name) != "DelayedCall") {
            EXPECT_FALSE(k.atEnd(t)) << "already at the end halfway";
        }
        Play(0.25f);
        EXPECT_TRUE(k.atEnd(t));
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tw.IsActive());
        // Another half second past the end shows that the completion does not repeat and the value
        // does not drift.
        Play(0.5f);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(k.atEnd(t));
        // If a check above failed, a surviving tween would still refer to this pass's completions
        // counter, which is about to go out of scope.
        Tweens::KillAll();
    }
}

TEST_F(TweenCoreTest, ProgressFollowsTheEaseAndDefaultsToOutQuad) {
    Transform* t = MakeTransform();
    DOMoveX(t, 10, 1.0f);               // default ease
    // A separate object, because two x moves on one transform would compete and the later one
    // would replace the other.
    Transform* u = MakeTransform("Linear");
    DOMoveX(u, 10, 1.0f).SetEase(Ease::Linear);
    Play(0.5f);
    // OutQuad is 1 - (1 - t)^2, so halfway gives 1 - 0.25 = 0.75 of the distance of 10; linear
    // gives 5.
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f); // OutQuad(0.5) = 0.75
    EXPECT_NEAR(u->position().x, 5.0f, 1e-3f);
}

TEST_F(TweenCoreTest, ADelayedTweenTakesItsStartValueAfterTheDelay) {
    Transform* t = MakeTransform();
    Tween tw = DOMoveX(t, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Play(0.25f);
    EXPECT_EQ(t->position().x, 0.0f) << "nothing is written during the delay";
    t->SetPosition({4, 0, 0}); // moved by game code meanwhile
    // In total 1 s has been played: 0.5 s of delay and half of the 1 s move. From 4 that gives 4 +
    // 0.5 * 6 = 7; a start value taken at creation would give 5.
    Play(0.25f + 0.5f);
    EXPECT_NEAR(t->position().x, 7.0f, 1e-3f); // halfway from 4 to 10
    // Elapsed counts the delay too, so it reads 1.0 here and not 0.5.
    EXPECT_NEAR(tw.Elapsed(), 1.0f, 1e-3f);
}

TEST_F(TweenCoreTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 2, 3});
    // The end value is added to the start on each axis: (1, 2, 3) + (0, 5, 0) = (1, 7, 3).
    DOLocalMove(t, {0, 5, 0}, 0.5f).SetRelative();
    Play(0.5f);
    EXPECT_TRUE(Near(t->localPosition(), {1, 7, 3}));
}

TEST_F(TweenCoreTest, KillWithAndWithoutCompletion) {
    struct Case {
        const char* name;
        bool complete;
        float playedBefore; // seconds played before the kill (the tween has a 0.2 s delay)
        float expectedX;    // NaN: wherever it was at the kill
        int completions;
    };
    // NaN marks rows without a fixed expected position. It has to be tested with isnan, since NaN
    // does not compare equal even to itself.
    const float kWhereItWas = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"kill mid-way", false, 0.5f, kWhereItWas, 0},
        {"kill during the delay", false, 0.1f, 0.0f, 0},
        {"complete mid-way", true, 0.5f, 10.0f, 1},
        {"complete during the delay", true, 0.1f, 10.0f, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* t = MakeTransform();
        int completions = 0;
        int updates = 0;
        Tween tw = DOMoveX(t, 10, 1.0f).SetDelay(0.2f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
        Play(k.playedBefore);
        // Read before the kill, so a plain kill that moved the transform would show. In the first
        // row 0.3 s of the move has run, which puts x near 5.1 with the default ease.
        float at = t->position().x;
        // Completing jumps to the end value 10 even during the delay, when the tween has not
        // written anything yet.
        tw.Kill(k.complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(t->position().x, std::isnan(k.expectedX) ? at : k.expectedX);
        EXPECT_EQ(completions, k.completions);
        int updatesAtKill = updates;
        // A position the tween would not produce by itself, so a late write from the dead tween or
        // from the calls on its handle is visible.
        t->SetPosition({-1, 0, 0});
        Play(1.5f);
        tw.Kill(true); // a dead handle does nothing
        tw.Complete();
        EXPECT_EQ(t->position().x, -1.0f) << "a dead tween writes nothing";
        EXPECT_EQ(completions, k.completions);
        EXPECT_EQ(updates, updatesAtKill);
    }
}

TEST_F(TweenCoreTest, KillByTargetMatchesTheObjectAndItsComponents) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    int completions = 0;
    // Position x and scale are different properties, so both tweens on A run side by side.
    DOMoveX(a, 5, 1.0f).OnComplete([&] { ++completions; });
    DOScale(a, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween other = DOMoveX(b, 5, 1.0f);
    Play(0.1f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The tweens were started on the transform, yet asking by its game object finds them as well.
    EXPECT_TRUE(Tweens::IsTweening(a->gameObject()));
    EXPECT_EQ(Tweens::ActiveCount(), 3);

    // The return value is the number of tweens killed, and passing true completes them, so the end
    // values are in place right after the call without another frame.
    EXPECT_EQ(Tweens::Kill(a->gameObject(), true), 2); // by game object: both transform tweens
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a->position().x, 5.0f);
    EXPECT_EQ(a->localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);

    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// ---- one property, one tween ----

TEST_F(TweenCoreTest, TheTweenStartedLastOnAPropertyWins) {
    Transform* t = MakeTransform();
    int firstDone = 0;
    Tween first = DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; });
    Tween otherAxis = DOMoveY(t, 3, 1.0f);
    Play(0.5f);
    Tween second = DOMoveX(t, -10, 1.0f).SetEase(Ease::Linear);
    // The new tween claims x when it begins, so one frame has to run before the first tween can be
    // expected dead.
    world.Frame(kStep);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(otherAxis.IsActive()) << "another property of the same target is left alone";
    Play(1.0f);
    EXPECT_NEAR(t->position().x, -10.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, 3.0f, 1e-4f);
    // A replaced tween dies without its completion callback, unlike one that is killed with
    // completion.
    EXPECT_EQ(firstDone, 0);
}

// Starts look running tweens up by target: the same property on other targets, many tweens
// started and finished on one target, and a handle kept past its world all stay right.
TEST_F(TweenCoreTest, ALaterStartReplacesOnlyItsOwnTargetsTween) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    // This tween has to outlast the whole test: the 50 loop frames and the four later ones make
    // 54, or 0.9 s of its 1 s. Six more frames would end it and fail the last check.
    Tween onB = DOMoveX(b, 5, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 50; ++i) {
        // 0.01 s is shorter than a frame of about 0.0167 s, so each of these tweens can begin and
        // finish within a single frame.
        DOMoveX(a, float(i), 0.01f);
        world.Frame(kStep); // each begins, replaces the one before or has finished
    }
    Tween first = DOMoveX(a, 10, 1.0f);
    world.Frame(kStep);
    Tween second = DOMoveX(a, -10, 1.0f);
    world.Frame(kStep);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(onB.IsActive()) << "the same property of another target is left alone";

    // A destroyed target's tweens die; a new object (perhaps at the same address) starts clean.
    engine::Destroy(a->gameObject());
    // Destroy takes effect at the end of a frame, so the tween is not expected to be dead before
    // this one has run.
    world.Frame(kStep);
    EXPECT_FALSE(second.IsActive());
    Transform* c = MakeTransform("C");
    Tween onC = DOMoveX(c, 1, 1.0f);
    world.Frame(kStep);
    EXPECT_TRUE(onC.IsActive());
    EXPECT_TRUE(onB.IsActive());
}

// Builds its own world in an inner block, because the fixture's world would live until the test is
// over.
TEST(TweenClaims, AHandleMayOutliveItsWorld) {
    engine::Project::Reset();
    Tween kept;
    {
        engine::World world;
        engine::AddTweenSystems(world);
        Transform* t = world.CreateObject("Prop")->transform();
        // The handle is declared outside the block, so it still refers to a tween that was running
        // when the world went away.
        kept = DOMoveX(t, 1, 1.0f);
        world.Frame(kStep);
        EXPECT_TRUE(kept.IsActive());
    }
    kept = Tween(); // the core goes after its system: nothing may reach back (ASan watches)
    SUCCEED();
}

// One-axis and whole-vector tweens of one property: the newer owns the axes they share,
// during its run and after it ends.
TEST_F(TweenCoreTest, ANewerTweenWinsTheAxesItSharesWithAnOlderOne) {
    {
        SCOPED_TRACE("whole after one axis: the one-axis tween dies");
        Transform* t = MakeTransform("A");
        Tween x = DOMoveX(t, 10, 2.0f).SetEase(Ease::Linear);
        Play(0.5f);
        Tween whole = DOMove(t, {0, 4, 0}, 1.0f).SetEase(Ease::Linear);
        world.Frame(kStep);
        EXPECT_FALSE(x.IsActive());
        Play(1.0f);
        EXPECT_TRUE(Near(t->position(), {0, 4, 0}));
        // Runs past the 2 s at which the older tween would have reached x = 10, to show that it
        // does not come back once the newer one has ended.
        Play(1.0f);
        EXPECT_TRUE(Near(t->position(), {0, 4, 0})) << "x is not taken back";
    }
    {
        SCOPED_TRACE("one axis after whole: it takes x, the whole tween keeps y and z");
        Transform* t = MakeTransform("B");
        int wholeDone = 0;
        Tween whole = DOMove(t, {10, 10, 10}, 2.0f).SetEase(Ease::Linear).OnComplete([&] { ++wholeDone; });
        Play(0.5f);
        Tween x = DOMoveX(t, -5, 0.5f).SetEase(Ease::Linear);
        world.Frame(kStep);
        EXPECT_TRUE(whole.IsActive());
        // The x tween ends during this span, while the older one, now about 1.5 s in, would put x
        // near 7.6 if it resumed that axis.
        Play(1.0f);
        EXPECT_FALSE(x.IsActive());
        EXPECT_NEAR(t->position().x, -5.0f, 1e-4f) << "the older tween does not take x back";
        // Takes the older tween past its 2 s. Losing one axis neither stops it nor suppresses its
        // completion.
        Play(1.0f);
        EXPECT_EQ(wholeDone, 1);
        EXPECT_TRUE(Near(t->position(), {-5, 10, 10})) << "y and z still reach the older tween's end";
    }
    {
        SCOPED_TRACE("every axis taken: the whole tween dies");
        Transform* t = MakeTransform("C");
        // A local move is replaced here by world-space moves, so both kinds claim the same
        // position axes on this object.
        Tween whole = DOLocalMove(t, {10, 10, 10}, 2.0f);
        Play(0.25f);
        DOMoveX(t, 1, 0.5f);
        DOMoveY(t, 2, 0.5f);
        world.Frame(kStep);
        // With x and y taken the tween still owns z, so it stays alive until the third axis goes.
        EXPECT_TRUE(whole.IsActive());
        DOMoveZ(t, 3, 0.5f);
        world.Frame(kStep);
        EXPECT_FALSE(whole.IsActive());
        Play(1.0f);
        EXPECT_TRUE(Near(t->position(), {1, 2, 3}));
    }
    {
        SCOPED_TRACE("scale: the same rule; another property is untouched");
        Transform* t = MakeTransform("D");
        Tween move = DOMove(t, {0, 1, 0}, 1.0f);
        Tween scale = DOScale(t, glm::vec3(2), 1.0f).SetEase(Ease::Linear);
        Play(0.25f);
        Tween sy = DOScaleY(t, 5, 0.25f);
        // Both scale tweens are over after this. The older one had the longer run, yet y must keep
        // the 5 set by the newer one.
        Play(1.0f);
        EXPECT_TRUE(Near(t->localScale(), {2, 5, 2}));
        EXPECT_TRUE(Near(t->position(), {0, 1, 0}));
    }
}

TEST_F(TweenCoreTest, PropertyIdsWorkForGenericTweensAndADelayedTweenWinsWhenItStarts) {
    GameObject* bar = world.CreateObject("Bar");
    GameObject* otherBar = world.CreateObject("Other Bar");
    float fill = 0, otherFill = 0;
    // The setter lambdas keep a reference to value, so the variable passed in must outlive the
    // tween. SetId names the property, which lets a generic tween compete with others on the same
    // target.
    auto fillTo = [&](GameObject* target, float& value, float end, float seconds) {
        return Tweens::To(target, [&value] { return value; }, [&value](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear)
            .SetId("fillAmount");
    };
    Tween a = fillTo(bar, fill, 1.0f, 1.0f);
    Tween b = fillTo(otherBar, otherFill, 1.0f, 1.0f);
    // Created together with the first tween, but its claim waits for the delay: at 0.25 s both are
    // active, and by 0.75 s this one has begun and replaced the other.
    Tween later = fillTo(bar, fill, 0.0f, 0.5f).SetDelay(0.5f);
    Play(0.25f);
    EXPECT_TRUE(a.IsActive()) << "a delayed tween has not started yet";
    Play(0.5f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(later.IsActive());
    EXPECT_TRUE(b.IsActive()) << "same id, other target";
    Play(0.5f);
    EXPECT_EQ(fill, 0.0f);
    EXPECT_EQ(otherFill, 1.0f);

    // SetTarget gives a free tween a target and an id.
    float free = 0;
    // This writes a different variable from the next tween, and still loses to it, because the
    // claim goes by target and id and not by what the setter touches.
    Tween c = Tweens::To([&] { return free; }, [&](float v) { free = v; }, 1.0f, 1.0f).SetTarget(bar, "fillAmount");
    Tween d = fillTo(bar, fill, 1.0f, 1.0f);
    world.Frame(kStep);
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(d.IsActive());
}

// ---- targets that go away ----

TEST_F(TweenCoreTest, ATweenOnADestroyedTargetDiesWithoutCompletionAndTouchesNothing) {
    // Both ways of destroying an object have to lead to the same result for its tweens.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject* obj = world.CreateObject("Doomed");
        float value = 0;
        int writes = 0, completions = 0;
        Tween tw = Tweens::To(obj, [&] { return value; }, [&](float v) { value = v; ++writes; }, 1.0f, 1.0f)
                       .OnComplete([&] { ++completions; });
        Tween move = DOMove(obj->transform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; });
        Play(0.25f);
        // Proves the tween was really running, as otherwise the unchanged write count below would
        // mean nothing.
        ASSERT_GT(writes, 0);
        if (immediate) world.DestroyImmediate(obj);
        else world.Destroy(obj);
        world.Frame(kStep); // Destroy takes effect at the end of this frame
        // Counted after the frame, because with the deferred Destroy the tween may still write
        // during it.
        int writesAtDeath = writes;
        Play(1.0f);
        EXPECT_EQ(writes, writesAtDeath);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FALSE(move.IsActive());
        // Asking for completion on a handle whose target is gone must not fire the callback after
        // the fact.
        tw.Kill(true);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenCoreTest, CallsBoundToAComponentAreDroppedWhenItIsGone) {
    GameObject* owner = world.CreateObject("Owner");
    Transform* prop = MakeTransform();
    int bound = 0, delayed = 0;
    // The tween's target is the prop, while its callback is bound to the owner, so losing the
    // owner drops the callback and leaves the movement alone.
    Tween move = DOMoveX(prop, 1, 0.5f).OnComplete(owner->transform(), [&] { ++bound; });
    Tween call = Tweens::DelayedCall(owner->transform(), 0.5f, [&] { ++delayed; });
    Play(0.25f);
    world.DestroyImmediate(owner);
    // Checked without running a frame: the call has to be inactive as soon as its owner is
    // destroyed.
    EXPECT_FALSE(call.IsActive()) << "a delayed call dies with its owner";
    Play(0.5f);
    EXPECT_EQ(prop->position().x, 1.0f) << "the tween itself still runs";
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(delayed, 0);

    // And they do run while the owner lives.
    GameObject* alive = world.CreateObject("Alive");
    // The counterpart to the checks above: without it, callbacks that were never run for a bound
    // owner would pass unnoticed.
    DOMoveX(prop, 2, 0.5f).OnComplete(alive->transform(), [&] { ++bound; });
    Tweens::DelayedCall(alive->transform(), 0.5f, [&] { ++delayed; });
    Play(0.5f);
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(delayed, 1);
}

TEST_F(TweenCoreTest, TweensKeepRunningOnInactiveObjects) {
    Transform* t = MakeTransform();
    t->gameObject()->SetActive(false);
    DOLocalMoveX(t, 2, 0.5f);
    Play(0.5f);
    // Compared exactly, so the last frame has to write the end value itself and not an
    // interpolated value close to it.
    EXPECT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(TweenCoreTest, MissingTargetsAreErrorsWithInactiveHandles) {
    LogCapture log;
    Tween a = DOMove(nullptr, {1, 1, 1}, 1.0f);
    float v = 0;
    Tween b = Tweens::To(Ref<Object>(), [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Tween c = Tweens::DelayedCall(nullptr, 1.0f, [] {});
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    // The setters can be chained on an empty handle, so callers need not test a handle before
    // configuring it.
    a.SetEase(Ease::Linear).SetDelay(1).OnComplete([] {}).Kill(true); // safe on an empty handle
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DOMove: the transform is missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tweens::To: the target is missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DelayedCall: the owner component is missing"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// ---- time ----

TEST_F(TweenCoreTest, TimeScaleZeroHoldsScaledTweensAndUnscaledOnesRun) {
    Transform* scaled = MakeTransform("Scaled");
    Transform* unscaled = MakeTransform("Unscaled");
    int calls = 0;
    DOMoveX(scaled, 1, 0.5f);
    // SetUpdate(true) makes the tween follow unscaled time, so it finishes while the time scale is
    // 0.
    DOMoveX(unscaled, 1, 0.5f).SetUpdate(true);
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Time::SetTimeScale(0);
    Play(1.0f);
    EXPECT_EQ(scaled->position().x, 0.0f);
    EXPECT_EQ(unscaled->position().x, 1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(call.IsActive());
    Time::SetTimeScale(2);
    // At scale 2, 0.25 s of frames is 0.5 s of scaled time, exactly the duration of the held move
    // and the delay of the held call.
    Play(0.25f);
    EXPECT_EQ(scaled->position().x, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenCoreTest, PausedTweensHoldUntilPlayed) {
    Transform* t = MakeTransform();
    Tween tw = DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear);
    Play(0.25f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    Play(1.0f);
    // The pause lasts longer than the time left to run, so a tween that kept counting would
    // already be at 1.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    tw.Play();
    Play(0.25f);
    EXPECT_EQ(t->position().x, 1.0f);
}

TEST_F(TweenCoreTest, DegenerateDurationsJumpToTheEndAtTheFirstUpdate) {
    // Infinity is handled like the other unusable durations and ends at once; it does not make an
    // endless tween.
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    LogCapture log;
    for (float d : durations) {
        SCOPED_TRACE(d);
        Transform* t = MakeTransform();
        int completions = 0;
        Tween tw = DOMoveX(t, 3, d).OnComplete([&] { ++completions; });
        EXPECT_EQ(t->position().x, 0.0f) << "nothing happens before the first update";
        world.Frame(kStep);
        EXPECT_EQ(t->position().x, 3.0f);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(completions, 1);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "duration"));
}

TEST_F(TweenCoreTest, NonFiniteValuesAreNeverWritten) {
    Transform* t = MakeTransform();
    t->SetPosition({1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN component blocks the whole vector: y and z have the finite end value 0, but the
    // position stays at (1, 1, 1).
    DOMove(t, {nan, 0, 0}, 0.5f);
    // With a NaN start each interpolated value is NaN as well and is skipped, so the last frame
    // makes the single write, the end value 1.
    float value = nan; // a getter that reads a broken value
    int writes = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; ++writes; }, 1.0f, 0.5f);
    Play(0.5f);
    EXPECT_EQ(t->position(), glm::vec3(1, 1, 1));
    EXPECT_EQ(writes, 1) << "only the end value, which is finite";
    EXPECT_EQ(value, 1.0f);
}

// ---- loops ----

TEST_F(TweenCoreTest, LoopsRestartAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // One full loop plus half of the second. Restart is halfway up again and yoyo halfway back
        // down, so both give 0.5.
        float at0_75; // value 0.75 s in (loops of 0.5 s, linear 0 -> 1)
        // An even number of yoyo loops ends back at the start value, so two loops give 0 and three
        // give 1.
        float atEnd;
        float endTime;
    };
    const Case cases[] = {
        {"restart x3", 3, LoopType::Restart, 0.5f, 1.0f, 1.5f},
        {"yoyo x2", 2, LoopType::Yoyo, 0.5f, 0.0f, 1.0f},
        {"yoyo x3", 3, LoopType::Yoyo, 0.5f, 1.0f, 1.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        float v = 0;
        int completions = 0;
        Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
                       .SetEase(Ease::Linear)
                       .SetLoops(k.loops, k.type)
                       .OnComplete([&] { ++completions; });
        // Passing true includes the loops: 3 * 0.5 s = 1.5 s.
        EXPECT_FLOAT_EQ(tw.Duration(true), k.endTime);
        Play(0.75f);
        EXPECT_NEAR(v, k.at0_75, 1e-4f);
        EXPECT_EQ(completions, 0);
        Play(k.endTime - 0.75f);
        EXPECT_EQ(v, k.atEnd);
        EXPECT_EQ(completions, 1);
        Play(0.5f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenCoreTest, YoyoEaseMirrorsOnTheWayBack) {
    float v = 0;
    // An uneven ease is needed to see the mirroring. InQuad gives 0.25 halfway out and must give
    // 0.25 halfway back; easing the return as a fresh run would give 0.75. Linear gives 0.5 in
    // both cases.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Play(0.25f);
    float forward = v;
    Play(0.5f);
    EXPECT_NEAR(v, forward, 1e-4f);
}

TEST_F(TweenCoreTest, EndlessLoopsNeverCompleteUntilCompleted) {
    Transform* t = MakeTransform();
    int completions = 0;
    Tween tw = DOLocalMoveX(t, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // That is 20 loops of 0.25 s. An even count leaves the yoyo back at its start, so the 1 seen
    // below comes from Complete.
    Play(5.0f);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completions, 0);
    tw.Complete();
    EXPECT_EQ(t->localPosition().x, 1.0f);
    EXPECT_EQ(completions, 1);
}

// ---- callbacks ----

TEST_F(TweenCoreTest, DelayedCallsRunOnceAfterTheirDelay) {
    std::vector<std::string> log;
    Tweens::DelayedCall(0.5f, [&] { log.push_back("half"); });
    // This call runs at about 0.25 s, and the delay of the one it schedules counts from then,
    // making that due at about 0.75 s.
    Tweens::DelayedCall(0.25f, [&] {
        log.push_back("quarter");
        // A call scheduled from a call.
        Tweens::DelayedCall(0.5f, [&] { log.push_back("chained"); });
    });
    Play(0.2f);
    EXPECT_TRUE(log.empty());
    Play(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter"}));
    // The total is now 0.8 s, past both remaining calls. The one due at 0.5 s has to come first,
    // although the chained call has the same delay.
    Play(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "half", "chained"}));
    Play(1.0f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenCoreTest, CallbacksMayKillAndThrowWithoutBreakingTheFrame) {
    LogCapture log;
    Transform* t = MakeTransform();
    Transform* u = MakeTransform("Other");
    int otherDone = 0;
    Tween other = DOMoveX(u, 1, 1.0f).OnComplete([&] { ++otherDone; });
    // Declared before the assignment so that the update callback can capture the handle by
    // reference; by the first frame it holds the running tween.
    Tween self;
    self = DOMoveX(t, 1, 1.0f).OnUpdate([&] {
        self.Kill();  // kills itself from its own update
        // Ends another tween while the tweens are being updated, so the update has to cope with
        // entries dying around the one it is working on.
        Tweens::Kill(u); // and another one
    });
    // The exception must end up in the log as an error and not leave world.Frame, and the call
    // that threw must not remain active.
    Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
    Play(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(otherDone, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// ---- eases ----

TEST(TweenEase, ValuesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        // May lie outside 0 to 1, as the back and elastic eases overshoot. In and Out forms mirror
        // each other, so their middles add up to 1: 0.125 and 0.875 for cubic, -0.0876975 and
        // 1.0876975 for back.
        float mid;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},   {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.2928932f},
        {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},  {Ease::OutBack, 1.0876975f}, {Ease::InBack, -0.0876975f},
        {Ease::OutBounce, 0.765625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutBack, 0.5f}, {Ease::InOutBounce, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.ease));
        // Exact at both ends, also for the eases that overshoot in between, so an eased tween
        // starts and lands precisely on its values.
        EXPECT_EQ(EvaluateEase(k.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EvaluateEase(k.ease, 0.5f), k.mid, 1e-5f);
        EXPECT_EQ(EvaluateEase(k.ease, 1.0f), 1.0f);
        // Input outside 0 to 1 is clamped before it can extrapolate, and NaN counts as the start.
        EXPECT_EQ(EvaluateEase(k.ease, -3.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(k.ease, 7.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(k.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

} // namespace
