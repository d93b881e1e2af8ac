/*
 * Checks the engine's random numbers, both from a RandomSource instance and from the global Random
 * functions. Seeds are fixed, so a run repeats exactly and a failure can be replayed. Draws and
 * GlobalDraws make the same calls in the same order, which lets the tests compare whole streams as
 * vectors of floats. The later tests pin the raw stream to reference values, then check the bounds
 * of ranges, the handling of odd arguments and the evenness of the results. Drawing advances a
 * source, so the order of calls within a test is part of what it expects.
 */
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"

namespace engine {
namespace {

// Bounds that are not finite, for the float Range, which must still return a finite number.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A mixed sequence touching every kind of draw, for comparing two streams.
std::vector<float> Draws(RandomSource& r) {
    // One round adds 11 floats, so the result holds 550. The source is taken by reference and
    // stays advanced afterwards.
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        // Integers below 1000 are exact in a float, so the conversion hides no difference between
        // streams.
        out.push_back(float(r.Range(0, 1000)));
        out.push_back(r.Range(-5.0f, 5.0f));
        out.push_back(r.Value());
        // Each vector is drawn once into a local, so that its components come from the same draw.
        Vector3 s = r.InsideUnitSphere();
        Vector2 c = r.InsideUnitCircle();
        Vector3 o = r.OnUnitSphere();
        out.insert(out.end(), {s.x, s.y, s.z, c.x, c.y, o.x, o.y, o.z});
    }
    return out;
}

// Must mirror Draws call for call: a reordered or extra draw here would break the comparison of
// the global stream with an instance.
std::vector<float> GlobalDraws() {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(float(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
        Vector3 s = Random::insideUnitSphere();
        Vector2 c = Random::insideUnitCircle();
        Vector3 o = Random::onUnitSphere();
        out.insert(out.end(), {s.x, s.y, s.z, c.x, c.y, o.x, o.y, o.z});
    }
    return out;
}

TEST(Random, SameSeedSameStream) {
    RandomSource a(42), b(42), c(43);
    auto da = Draws(a);
    EXPECT_EQ(da, Draws(b));
    EXPECT_NE(da, Draws(c));

    // By now a has gone through a full Draws, so equality shows that reseeding drops the old
    // position and not only the stored seed.
    a.InitState(42); // restarts the stream
    EXPECT_EQ(Draws(a), da);
    // Draws have been made since InitState, so Seed reports the seed that was given, not the
    // current state.
    EXPECT_EQ(a.Seed(), 42u);
}

TEST(Random, GlobalIsReproducibleFromInitState) {
    Random::InitState(42);
    EXPECT_EQ(Random::Seed(), 42u);
    auto first = GlobalDraws();
    Random::InitState(42);
    EXPECT_EQ(GlobalDraws(), first);
    RandomSource local(42);
    EXPECT_EQ(Draws(local), first); // the global is the same generator as an instance
}

// NewSource takes its seed from the global stream, so the first source after InitState(7) is
// repeatable and the second one differs. The global is reseeded before a is drawn from, which also
// shows that a runs on its own state.
TEST(Random, NewSourceIsSeededFromTheGlobalStream) {
    Random::InitState(7);
    RandomSource a = Random::NewSource();
    RandomSource b = Random::NewSource();
    Random::InitState(7);
    RandomSource a2 = Random::NewSource();
    auto da = Draws(a);
    EXPECT_EQ(Draws(a2), da);
    EXPECT_NE(Draws(b), da);
}

// Reference values from an independent MT19937 with the same range arithmetic: these pin the
// stream, so saved seeds (replays, generated levels) keep meaning the same thing.
TEST(Random, StreamMatchesReference) {
    // 5489 is the default seed of std::mt19937, and the C++ standard fixes its 10000th output at
    // 4123659995.
    RandomSource raw(5489);
    uint32_t v = 0;
    for (int i = 0; i < 10000; ++i) v = raw.NextUInt();
    EXPECT_EQ(v, 4123659995u);

    RandomSource ints(12345);
    const std::array<int, 8> expectedInts = {90, 81, 85, 53, 84, 37, 10, 58};
    for (int e : expectedInts) EXPECT_EQ(ints.Range(0, 100), e);

    // The width of this range is 4294967295, which does not fit an int, so these values pin the
    // arithmetic at its widest, negative results included.
    RandomSource wide(12345);
    const std::array<int, 3> expectedWide = {1845187042, 1675701733, -788660963};
    for (int e : expectedWide)
        EXPECT_EQ(wide.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), e);

    RandomSource values(2024);
    const std::array<float, 4> expectedValues = {0.588014543056488f, 0.7571533918380737f, 0.6991087198257446f,
                                                 0.7387472987174988f};
    for (float e : expectedValues) EXPECT_EQ(values.Value(), e);

    // Same seed as values above, so each result is that value scaled: -3 + 0.588014543 * 8 =
    // 1.704116. The comparison is exact, so even a change in rounding fails.
    RandomSource floats(2024);
    const std::array<float, 4> expectedFloats = {1.7041161060333252f, 3.05722713470459f, 2.592869997024536f,
                                                 2.909978151321411f};
    for (float e : expectedFloats) EXPECT_EQ(floats.Range(-3.0f, 5.0f), e);
}

TEST(Random, IntRangesStayInsideAndReachEveryValue) {
    struct Case { int min, max; };
    // The last two cases touch the limits of int. The minimum is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {{0, 1}, {0, 5}, {-3, 3}, {100, 107}, {-2147483647 - 1, 2147483647}, {2147483640, 2147483647}};
    RandomSource r(1);
    for (const auto& c : cases) {
        // Widened before subtracting, since the full int range would overflow int.
        const long long span = (long long)c.max - c.min;
        // Hits are counted only for spans up to 16. For the full int range the vector is just
        // capped in size and left unused.
        std::vector<int> seen(size_t(std::min(span, 16LL)), 0);
        for (int i = 0; i < 2000; ++i) {
            int x = r.Range(c.min, c.max);
            ASSERT_GE(x, c.min);
            ASSERT_LT(x, c.max);
            if (span <= 16) seen[size_t(x - c.min)]++;
        }
        if (span <= 16) {
            // The counted spans hold at most 7 values, so 2000 draws leave practically no chance
            // of missing one by luck.
            for (size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << c.min + int(k) << " never drawn";
        }
    }
    // Empty ranges give min and leave the stream alone.
    RandomSource a(3), b(3);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    // Had either empty range consumed a number, a would be ahead of b here.
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Random, FloatRangesAreInclusiveAndGuarded) {
    struct Case { float a, b; };
    // Includes reversed bounds, a single point, and a range whose width overflows float: max -
    // (-max) is infinite, so a plain min + t * (max - min) would fail isfinite.
    const Case cases[] = {{0, 1}, {-2.5f, 2.5f}, {3, -1}, {2, 2}, {1e-6f, 2e-6f},
                          {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
    RandomSource r(2);
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            float x = r.Range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(x));
            ASSERT_GE(x, lo);
            ASSERT_LE(x, hi);
        }
    }
    // With a bad bound the result is min if min is finite, as with 2.0, and otherwise 0.
    EXPECT_EQ(r.Range(kNaN, 1.0f), 0.0f);
    EXPECT_EQ(r.Range(2.0f, kInf), 2.0f);
    EXPECT_EQ(r.Range(-kInf, 1.0f), 0.0f);
    for (int i = 0; i < 2000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, MixedArgumentRangesPickTheRightKind) {
    // Checked at compile time: a float or double argument makes the result a float, while an int
    // with a size_t gives an int, so a container's size can be the upper bound.
    static_assert(std::is_same_v<decltype(Random::Range(0, 2.5f)), float>);
    static_assert(std::is_same_v<decltype(Random::Range(0.0, 1.0)), float>);
    static_assert(std::is_same_v<decltype(Random::Range(0, std::size_t(3))), int>);
    RandomSource r(4);
    for (int i = 0; i < 500; ++i) {
        int idx = r.Range(0, std::size_t(3));
        ASSERT_TRUE(idx >= 0 && idx < 3);
        float f = r.Range(0, 0.5f);
        ASSERT_TRUE(f >= 0.0f && f <= 0.5f);
    }
    EXPECT_EQ(r.Range(0, std::numeric_limits<std::size_t>::max()) >= 0, true); // saturates, no overflow
}

// Loose statistical checks with a fixed seed (deterministic): they catch a biased formula, such
// as scaling a random direction by a uniform radius, which crowds points at the centre.
TEST(Random, DistributionsAreUniform) {
    RandomSource r(8);
    const int n = 100000;

    std::array<int, 10> buckets{};
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        buckets[size_t(r.Range(0, 10))]++;
        sum += r.Value();
    }
    // Each bucket expects 10000 with 1000 of slack, about ten standard deviations, so only a real
    // bias fails.
    for (int b : buckets) EXPECT_NEAR(b, n / 10, n / 100);
    EXPECT_NEAR(sum / n, 0.5, 0.01);

    int innerBall = 0, innerDisc = 0, lowBand = 0;
    Vector3 ballMean(0), sphereMean(0);
    for (int i = 0; i < n; ++i) {
        Vector3 s = r.InsideUnitSphere();
        Vector2 c = r.InsideUnitCircle();
        Vector3 o = r.OnUnitSphere();
        // The small slack allows for rounding in the length.
        ASSERT_LE(glm::length(s), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(o), 1.0f, 1e-6f);
        innerBall += glm::length(s) < 0.5f;
        innerDisc += glm::length(c) < 0.5f;
        lowBand += std::fabs(o.z) < 0.5f; // uniform on a sphere means z is uniform in [-1, 1]
        // Dividing as it goes turns the sum into the mean. A favoured direction would pull it away
        // from zero.
        ballMean += s / float(n);
        sphereMean += o / float(n);
    }
    // Half the radius holds 0.5^3 = 1/8 of a ball's volume and 0.5^2 = 1/4 of a disc's area. A
    // uniform radius would give 1/2 for both.
    EXPECT_NEAR(innerBall / double(n), 1.0 / 8.0, 0.01);
    EXPECT_NEAR(innerDisc / double(n), 1.0 / 4.0, 0.01);
    EXPECT_NEAR(lowBand / double(n), 0.5, 0.01);
    EXPECT_LT(glm::length(ballMean), 0.01f);
    EXPECT_LT(glm::length(sphereMean), 0.01f);
}

} // namespace
} // namespace engine
