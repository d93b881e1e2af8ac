/*
 * Plays tween sequences on the test world's clock and checks what runs, when, and in what order.
 * Mark makes callbacks that add a label and the current time to events, and Names reduces that
 * list to its order for comparison. The tests build a sequence, step the world with Play or Frame,
 * then compare events and transforms. They cover timing, chaining, killing, destroyed targets,
 * loops and calls that must be refused.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using tweentest::kStep;

namespace {

class TweenSequenceTest : public tweentest::TweenFixture {
protected:
    struct Event {
        std::string what;
        double at;
    };
    // The label is copied into the callback, but the time is read when it runs. It writes through
    // the fixture's pointer, so it must not outlive the fixture.
    std::function<void()> Mark(const std::string& what) {
        return [this, what] { events.push_back({what, world.Time().time}); };
    }
    // Drops the times, so that order can be compared exactly while times get a tolerance.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.what);
        return out;
    }
    // Kept in firing order. Tests that loop over several modes clear it at the start of each
    // round.
    std::vector<Event> events;
};

TEST_F(TweenSequenceTest, PlaysInOrderWithIntervalsCallbacksJoinsAndInserts) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    Sequence seq = Tweens::Sequence();
    // Append places a tween at the end, Join starts one together with the last appended tween, and
    // Insert uses a time counted from the start of the sequence.
    seq.Append(DOMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("a")))  // 0    - 0.5
        .AppendInterval(0.25f)                                                     // 0.5  - 0.75
        .AppendCallback(Mark("callback"))                                          // 0.75
        .Append(DOMoveX(b, 2, 0.5f).OnComplete(Mark("b")))                         // 0.75 - 1.25
        .Join(DOScale(b, 3.0f, 0.25f).OnComplete(Mark("b scale")))                 // 0.75 - 1.0
        .Insert(0.1f, Tweens::DelayedCall(0.1f, Mark("inserted")))                 // 0.1  - 0.2
        .OnComplete(Mark("sequence"));
    // 0.5 + 0.25 + 0.5 = 1.25. The joined tween ends at 1.0 and the inserted one at 0.2, so
    // neither makes the sequence longer.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "children do not run on their own";

    Play(0.5f);
    EXPECT_EQ(b->position().x, 0.0f) << "b waits for its place in the sequence";
    Play(1.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"inserted", "a", "callback", "b scale", "b", "sequence"}));
    const double expected[] = {0.2, 0.5, 0.75, 1.0, 1.25, 1.25};
    // Callbacks run on frames, so each may be off its ideal time by up to a step and a half. At
    // 1.25 the child b completes before the sequence does.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_NEAR(events[i].at, expected[i], 1.5 * kStep) << events[i].what;
    EXPECT_EQ(a->position().x, 1.0f);
    EXPECT_EQ(b->position().x, 2.0f);
    EXPECT_EQ(b->localScale(), glm::vec3(3.0f));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, ChainedTweensOnOnePropertyStartWhereThePreviousEnded) {
    // Both ways of stepping must give the same result, since one long frame can cross several
    // tweens at once.
    for (bool oneBigStep : {false, true}) {
        SCOPED_TRACE(oneBigStep ? "one big step" : "frame by frame");
        events.clear();
        Transform* t = MakeTransform();
        Tweens::Sequence()
            .Append(DOMoveX(t, 5, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("first")))
            .Append(DOMoveX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("second")))
            .OnComplete(Mark("sequence"));
        if (oneBigStep) {
            // Five seconds in one update of a one-second sequence: the first tween must reach its
            // end before the second reads its starting value.
            world.GetSystem<TweenSystem>()->Advance(5.0f, 5.0f);
        } else {
            Play(0.75f);
            // Halfway through the second tween: 5 + (10 - 5) * 0.5 = 7.5. Had it taken its start
            // when it was created, at x = 0, this would be 5.
            EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);
            Play(0.25f);
        }
        EXPECT_EQ(t->position().x, 10.0f);
        EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "sequence"}));
    }
}

TEST_F(TweenSequenceTest, KillingASequenceKillsItsChildren) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        events.clear();
        Transform* t = MakeTransform();
        Tween first = DOMoveX(t, 5, 0.5f).OnComplete(Mark("first"));
        Tween second = DOMoveY(t, 5, 0.5f).OnComplete(Mark("second"));
        Sequence seq = Tweens::Sequence();
        seq.Append(first).AppendCallback(Mark("callback")).Append(second).OnComplete(Mark("sequence"));
        Play(0.25f);
        // With true the sequence jumps to its end and runs the outstanding callbacks; with false
        // it stops where it is and runs none.
        seq.Kill(complete);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        glm::vec3 at = t->position();
        Play(1.0f);
        // More time passes after the kill, so a child still running would move the transform.
        EXPECT_EQ(t->position(), at);
        if (complete) {
            // The second tween had not begun at 0.25, yet completing takes it to its end too.
            EXPECT_EQ(at, glm::vec3(5, 5, 0));
            EXPECT_EQ(Names(), (std::vector<std::string>{"first", "callback", "second", "sequence"}));
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(at.y, 0.0f);
        }
        EXPECT_FALSE(Tweens::IsTweening(t));
    }
}

TEST_F(TweenSequenceTest, AChildOnADestroyedTargetDiesAndTheSequenceGoesOn) {
    Transform* doomed = MakeTransform("Doomed");
    Transform* prop = MakeTransform();
    Tweens::Sequence()
        .Append(DOMoveX(doomed, 5, 0.5f).OnComplete(Mark("doomed")))
        .Join(DOMoveX(prop, 5, 0.5f).OnComplete(Mark("prop")))
        .OnComplete(Mark("sequence"));
    Play(0.25f);
    // Halfway through both tweens. The child on the destroyed object is dropped without its
    // callback, while prop and the sequence still finish.
    world.DestroyImmediate(doomed->gameObject());
    EXPECT_FALSE(Tweens::IsTweening(doomed));
    Play(0.5f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"prop", "sequence"}));
}

TEST_F(TweenSequenceTest, KillByTargetReachesIntoSequences) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    Sequence seq = Tweens::Sequence();
    seq.Append(DOMoveX(a, 5, 0.5f)).Join(DOMoveX(b, 5, 0.5f)).OnComplete(Mark("sequence"));
    Play(0.1f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The return value counts what was killed: only the child moving a, not its neighbour or the
    // sequence.
    EXPECT_EQ(Tweens::Kill(a), 1);
    float aAt = a->position().x;
    Play(0.5f);
    // a stays where the kill left it, while b goes on to its end.
    EXPECT_EQ(a->position().x, aAt);
    EXPECT_EQ(b->position().x, 5.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"sequence"}));
}

TEST_F(TweenSequenceTest, LoopingSequencesReplayFromTheStart) {
    Transform* t = MakeTransform();
    int rounds = 0;
    Sequence seq = Tweens::Sequence();
    seq.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++rounds; }).SetLoops(3).OnComplete(Mark("sequence"));
    Play(0.75f);
    // 0.75 is halfway through the second round, so t has gone back to 0 and is at 0.5 again.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
    EXPECT_EQ(rounds, 1);
    Play(0.75f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(t->position().x, 1.0f);
    // Three rounds of 0.5 end at 1.5, and OnComplete runs once after the last, not once per round.
    EXPECT_EQ(Names(), (std::vector<std::string>{"sequence"}));
}

TEST_F(TweenSequenceTest, MisuseIsRefusedWithAClearError) {
    LogCapture log;
    Transform* t = MakeTransform();
    Tween move = DOMoveX(t, 1, 0.5f);
    Sequence first = Tweens::Sequence();
    Sequence second = Tweens::Sequence();
    first.Append(move);
    move.SetDelay(5); // its place on the timeline is already fixed
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already placed in a sequence"));
    second.Append(move);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already in a sequence"));
    first.Append(first);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot contain itself"));
    second.Append(first);
    // first already lies inside second, so this would make each contain the other.
    first.Append(second);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot contain itself"));

    Tween running = DOMoveY(t, 1, 0.5f);
    // One frame is enough for running to count as started, after which no sequence accepts it.
    world.Frame(kStep);
    Sequence third = Tweens::Sequence();
    third.Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has already started"));
    EXPECT_TRUE(running.IsActive()) << "a refused tween keeps running on its own";

    Sequence waiting = Tweens::Sequence();
    waiting.AppendInterval(0.5f).AppendCallback(Mark("waited"));
    // This frame starts waiting, so the callback added next is refused and "late" must be absent
    // from the events at the end.
    world.Frame(kStep);
    waiting.AppendCallback(Mark("late"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the sequence has already started"));
    Sequence finished = Tweens::Sequence(); // empty: done at its first update
    world.Frame(kStep);
    EXPECT_FALSE(finished.IsActive());
    finished.AppendCallback(Mark("too late")); // a dead handle does nothing
    Play(1.0f);
    // x comes from move, played by first inside second, and y from running, which was refused by
    // third and finished on its own.
    EXPECT_EQ(t->position(), glm::vec3(1, 1, 0)) << "the nested sequence still played its tween";
    EXPECT_EQ(Names(), (std::vector<std::string>{"waited"}));
}

} // namespace
