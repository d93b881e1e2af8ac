/*
 * Checks the scalar, smoothing, vector, rotation and colour functions against tables of worked
 * values, fixed-seed random samples and frame-by-frame runs. Small helpers compare vectors,
 * rotations and angles within a tolerance and say what differed. Two rules recur: NaN, infinite or
 * zero-length input must give a defined fallback, and angles are degrees in a left-handed frame
 * with +X right, +Y up and +Z forward. The smoothing functions keep their velocity in a variable
 * of the caller, so those tests check that variable as well as the returned position.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// The constructor takes w first, so this is the rotation that turns nothing.
const Quaternion kId(1, 0, 0, 0);

::testing::AssertionResult VecNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    // The result under test goes in a. A NaN in b fails as well, because the distance is then NaN
    // and the comparison is false.
    if (IsFinite(a) && glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are one rotation) within tolDegrees.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 1e-3f) {
    // A result that has drifted from unit length fails here even when it stands for the right
    // rotation, since such drift grows as quaternions are multiplied.
    if (IsFinite(a) && std::fabs(glm::length(a) - 1.0f) < 1e-5f && Angle(a, b) <= tolDegrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.w << "; " << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.w << "; " << b.x << ", " << b.y << ", " << b.z << "), "
                                         << Angle(a, b) << " deg apart";
}

// Angles compared modulo 360.
::testing::AssertionResult AnglesNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    // DeltaAngle puts 359.9995 and 0 about 0.0005 apart, so a result that lands just across the
    // wrap still matches.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(DeltaAngle(a[i], b[i])) <= tol))
            return ::testing::AssertionFailure() << "component " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

// ---- Scalars ---------------------------------------------------------------------------

TEST(MathScalar, ClampAndLerpKeepNaNOut) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp(2.0f, 3.0f, 0.0f), 2.0f); // bounds either way round
    // NaN turns into the lower bound. With t handled that way, Lerp stays at its start value, here
    // 2.
    EXPECT_EQ(Clamp(kNaN, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Clamp01(kNaN), 0.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, kNaN), 2.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    // The same t of 1.5 is cut to 1 by Lerp, giving 4, but here gives 2 + 2 * 1.5 = 5.
    EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would mean dividing by zero; the answer is 0. With reversed ends, 5 gives (5 - 4)
    // / (2 - 4) = -0.5, which is cut to 0.
    EXPECT_EQ(InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(InverseLerp(4.0f, 2.0f, 5.0f), 0.0f);

    // Integers stay integers; a float with int bounds picks the float overload.
    static_assert(std::is_same_v<decltype(Clamp(5, 0, 3)), int>);
    static_assert(std::is_same_v<decltype(Clamp(0.5f, 0, 1)), float>);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(2.5f, 0, 1), 1.0f);
}

TEST(MathScalar, DeltaAngleIsShortestInHalfOpenRange) {
    struct Case { float current, target, expected; };
    // The range is above -180 and up to 180, so a half turn reads as +180 in both directions: 0 to
    // -180 gives 180, not -180. For 0 to -181, one full turn is added and the result is 179.
    const Case cases[] = {
        {0, 90, 90},    {90, 0, -90},     {0, 180, 180},   {180, 0, 180},   {0, -180, 180},
        {10, 350, -20}, {350, 10, 20},    {0, 540, 180},   {0, -181, 179},  {720, 0, 0},
        {-90, 90, 180}, {1080, 45, 45},   {0, 359, -1},    {359.5f, 0.5f, 1},
    };
    for (const auto& c : cases) {
        float d = DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-3f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    EXPECT_EQ(DeltaAngle(kNaN, 10.0f), 0.0f);
}

TEST(MathScalar, AngleLerpAndMoveGoTheShortWay) {
    // The result carries on from the start angle and is not wrapped: 350 plus half of 20 is 360,
    // not 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(LerpAngle(0, 90, 2.0f), 90, 1e-4f); // clamped
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // Only 20 degrees remain, fewer than the 30 allowed, so the target comes back as it was given:
    // 10, not 370.
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 30), 10, 1e-4f);
    EXPECT_NEAR(MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
}

TEST(MathScalar, RepeatAndPingPong) {
    struct Case { float t, length, repeat, pingPong; };
    // Repeat wraps into 0 up to but not including length, so -1 in 360 gives 359 and 360 gives 0.
    // PingPong rises and falls over twice the length: with length 2 the period is 4, so 3 folds
    // back to 4 - 3 = 1 and 5 wraps to 1. A zero or negative length gives 0 for both.
    const Case cases[] = {
        {0, 360, 0, 0},     {725, 360, 5, 5},   {-1, 360, 359, 1}, {360, 360, 0, 360},
        {3, 2, 1, 1},       {5, 2, 1, 1},       {-1, 2, 1, 1},       {4, 2, 0, 0},
        {2.5f, 0, 0, 0},    {2.5f, -1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-4f) << c.t << " in " << c.length;
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-4f) << c.t << " in " << c.length;
    }
    // Just below zero must not come back as the excluded upper end.
    EXPECT_EQ(Repeat(-1e-8f, 360.0f), 0.0f);
    EXPECT_EQ(Repeat(kNaN, 360.0f), 0.0f);
    EXPECT_EQ(Repeat(kInf, 360.0f), 0.0f);
}

TEST(MathScalar, SignAndApproximately) {
    // Zero counts as positive, so Sign never returns 0 in these cases.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.001f), -1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: a gap of 0.5 is equal at a million, while 0.001 is too
    // much near 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
    EXPECT_FALSE(Approximately(kNaN, kNaN));
}

TEST(MathScalar, RoundingHalvesGoToEven) {
    struct Case { float in, rounded; int toInt; };
    // Ties go to the even neighbour: 0.5 and 2.5 go down to 0 and 2, 1.5 and 3.5 up to 2 and 4.
    // The entry 0.49999997 is the float just below 0.5; adding 0.5 in float arithmetic gives
    // exactly 1, so rounding by "add a half and floor" would fail there.
    const Case cases[] = {
        {0.5f, 0, 0},   {1.5f, 2, 2},    {2.5f, 2, 2},     {3.5f, 4, 4},       {-0.5f, 0, 0},
        {-1.5f, -2, -2}, {-2.5f, -2, -2}, {2.4f, 2, 2},    {2.6f, 3, 3},       {-2.6f, -3, -3},
        {0.49999997f, 0, 0}, {1e7f + 1, 1e7f + 1, 10000001}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfToEven(c.in), c.rounded) << c.in;
        EXPECT_EQ(RoundToInt(c.in), c.toInt) << c.in;
    }
}

TEST(MathScalar, IntegerConversionsSaturateAndNeverTakeNaN) {
    const int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
    struct Case { float in; int round, floor, ceil; };
    // Converting a float outside the range of int is undefined behaviour in C++, so these
    // functions must limit the value before the cast: 1e20 becomes the largest int, -1e20 the
    // smallest, and NaN becomes 0.
    const Case cases[] = {
        {-0.5f, 0, -1, 0},   {0.5f, 0, 0, 1},     {-1.0f, -1, -1, -1},     {7.0001f, 7, 7, 8},
        {kNaN, 0, 0, 0},     {1e20f, maxInt, maxInt, maxInt}, {-1e20f, minInt, minInt, minInt},
        {kInf, maxInt, maxInt, maxInt}, {-kInf, minInt, minInt, minInt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(MathScalar, FormatTimer) {
    struct Case { float seconds; const char* text; };
    // Seconds are cut, not rounded, so 59.99 shows 00:59. Minutes do not roll over into hours:
    // 3600 is 60:00 and 6000 is 100:00. Negative, NaN and infinite times show 00:00.
    const Case cases[] = {
        {0, "00:00"},      {0.999f, "00:00"},  {59.99f, "00:59"}, {60, "01:00"},     {61.5f, "01:01"},
        {600, "10:00"},    {3599, "59:59"},    {3600, "60:00"},   {5999.9f, "99:59"}, {6000, "100:00"},
        {-5, "00:00"},     {-0.1f, "00:00"},   {kNaN, "00:00"},   {kInf, "00:00"},   {-kInf, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimer(c.seconds), c.text) << c.seconds;
    // This is finite but far beyond the range of int. The exact text is left open; the call must
    // just return some.
    EXPECT_FALSE(FormatTimer(3e38f).empty());
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    struct Case { float current, target, maxDelta, expected; };
    // A NaN target leaves the value where it is, while a NaN current value is replaced by the
    // target, so bad input does not stay in the caller's state.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, 10, 10}, {-2, -3, 0.25f, -2.25f},
        {0, kNaN, 1, 0}, {kNaN, 4, 1, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current;

    float x = 0;
    // Three steps reach about 0.9 and the fourth is cut short at the target. The other 96 must
    // then stay at exactly 1.
    for (int i = 0; i < 100; ++i) {
        x = MoveTowards(x, 1.0f, 0.3f);
        ASSERT_LE(x, 1.0f);
    }
    EXPECT_EQ(x, 1.0f);
}

// ---- SmoothDamp ------------------------------------------------------------------------

struct SpringCase {
    const char* name;
    float from, to, smoothTime, maxSpeed, dt;
};
// googletest finds this overload through the namespace of SpringCase and prints the name in place
// of the raw bytes.
void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.name; }

class SmoothDampScalar : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SmoothDampScalar, ConvergesWithoutOvershootOrSpeeding) {
    const SpringCase c = GetParam();
    float x = c.from, v = 0;
    // Multiplying by dir lets the same checks serve both directions: going from 10 down to -5, a
    // falling x gives a positive (x - prev) * dir.
    const float dir = c.to > c.from ? 1.0f : -1.0f;
    float prev = x;
    // 20 s leaves room for the slowest cases. At 2 units per second the 10 units of SpeedLimited
    // need at least 5 s.
    for (float t = 0; t < 20.0f; t += c.dt) {
        // v is passed by reference and must be kept between calls, because it holds the speed the
        // next step starts from.
        x = SmoothDamp(x, c.to, v, c.smoothTime, c.maxSpeed, c.dt);
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(v)) << "t=" << t;
        ASSERT_GE((x - prev) * dir, -1e-6f) << "moved backwards at t=" << t;
        ASSERT_LE((x - c.to) * dir, 1e-6f) << "overshot at t=" << t;
        // For SpeedLimited this allows 2 / 60, about 0.033, per frame plus a little rounding. With
        // an infinite limit the check passes for any finite step.
        ASSERT_LE(std::fabs(x - prev), c.maxSpeed * c.dt * 1.001f + 1e-5f) << "too fast at t=" << t;
        prev = x;
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
}

// BigSteps uses a frame five times as long as its smooth time, where a simple integration step
// could swing past the target. The lambda at the end turns each name into part of the test's name,
// so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampScalar,
                         ::testing::Values(SpringCase{"Up", 0, 10, 0.3f, kInf, 1 / 60.0f},
                                           SpringCase{"Down", 10, -5, 1.0f, kInf, 1 / 60.0f},
                                           SpringCase{"SpeedLimited", 0, 10, 0.3f, 2.0f, 1 / 60.0f},
                                           SpringCase{"ZeroSmoothTime", 0, 10, 0.0f, kInf, 1 / 60.0f},
                                           SpringCase{"BigSteps", 0, 10, 0.1f, kInf, 0.5f},
                                           SpringCase{"SlowSpringLongFrames", 0, 100, 2.0f, kInf, 1 / 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathSmoothDamp, DegenerateStepsKeepStateFinite) {
    float v = 3.0f;
    EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, kInf, 0.0f), 1.0f); // no time passed
    EXPECT_EQ(v, 3.0f);
    // Time running backwards is treated like no time at all, and the position stays.
    EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, kInf, -0.1f), 1.0f);
    EXPECT_EQ(SmoothDamp(1.0f, kNaN, v, 0.3f, kInf, 0.02f), 1.0f);
    // With no usable position the value snaps to the target, and the velocity is cleared since it
    // no longer belongs to a known motion.
    EXPECT_EQ(SmoothDamp(kNaN, 5.0f, v, 0.3f, kInf, 0.02f), 5.0f);
    EXPECT_EQ(v, 0.0f);

    v = kNaN;
    // The velocity is written back to the caller, so a NaN left in it would spoil each later
    // frame.
    float x = SmoothDamp(1.0f, 5.0f, v, 0.3f, kInf, 0.02f);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(v));

    v = 0;
    x = SmoothDamp(1.0f, 5.0f, v, kNaN, kNaN, 0.02f);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(v));
    x = SmoothDamp(1.0f, 5.0f, v, 0.3f, kInf, 1e30f); // absurd frame time
    EXPECT_EQ(x, 5.0f);
    EXPECT_TRUE(std::isfinite(v));
}

TEST(MathSmoothDamp, AngleGoesThroughTheShortWay) {
    float a = 350, v = 0;
    // 300 frames are 5 s, or 25 smooth times. From 350 the target 10 is taken as 370, so the value
    // climbs past 360 and is not wrapped on the way.
    for (int i = 0; i < 300; ++i) {
        float next = SmoothDampAngle(a, 10, v, 0.2f, 1 / 60.0f);
        ASSERT_GE(next, a - 1e-4f);    // forwards through 360, not back through 180
        ASSERT_LE(next, 370.0f + 1e-3f);
        a = next;
    }
    EXPECT_NEAR(DeltaAngle(a, 10), 0, 1e-2f);
}

TEST(MathSmoothDamp, VectorLimitsTheWholeSpeed) {
    Vector3 p(0), v(0);
    const Vector3 target(10, 10, 10);
    const float dt = 1 / 60.0f, maxSpeed = 1.0f;
    float prevDist = Distance(p, target);
    // The way is sqrt(300), about 17.3 units, and takes at least 17.3 s at speed 1, so the 40 s
    // simulated here are enough to arrive.
    for (int i = 0; i < 60 * 40; ++i) {
        Vector3 next = SmoothDamp(p, target, v, 0.5f, maxSpeed, dt);
        ASSERT_TRUE(IsFinite(next) && IsFinite(v));
        // A per-component limit would let the diagonal go sqrt(3) times too fast.
        ASSERT_LE(Distance(next, p), maxSpeed * dt * 1.001f);
        float dist = Distance(next, target);
        ASSERT_LE(dist, prevDist + 1e-5f);
        prevDist = dist;
        p = next;
    }
    EXPECT_TRUE(VecNear(p, target, 1e-2f));
}

TEST(MathSmoothDamp, VectorStopsOnTargetInsteadOfPassingIt) {
    Vector3 v(100, 0, 0); // rushing in: this step would carry it far past
    Vector3 p = SmoothDamp(Vector3(0), Vector3(1, 0, 0), v, 0.3f, 0.1f);
    EXPECT_TRUE(VecNear(p, Vector3(1, 0, 0)));
    // The velocity has to be cleared along with the stop. If the 100 remained, the next frame
    // would start by pushing away from the target.
    EXPECT_TRUE(VecNear(v, Vector3(0)));
    float sv = 100;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, sv, 0.3f, 0.1f), 1.0f);
    EXPECT_EQ(sv, 0.0f);

    v = Vector3(0);
    EXPECT_TRUE(VecNear(SmoothDamp(Vector3(2), Vector3(5), v, 0.3f, 0.0f), Vector3(2))); // dt 0
    EXPECT_TRUE(VecNear(SmoothDamp(Vector3(2), Vector3(kNaN), v, 0.3f, 0.02f), Vector3(2)));
    // An infinite velocity and a zero smooth time meet here; position and velocity must both come
    // out finite.
    v = Vector3(kInf);
    EXPECT_TRUE(IsFinite(SmoothDamp(Vector3(2), Vector3(5), v, 0.0f, 0.02f)));
    EXPECT_TRUE(IsFinite(v));
}

// ---- Vectors ---------------------------------------------------------------------------

TEST(MathVector, NormalizeNeverReturnsNaN) {
    struct Case { Vector3 in, expected; };
    // The vector {3, 0, 4} has length 5. One as short as 1e-7 counts as zero, so noise does not
    // become a direction. In the last row the squares are 1e60, above the float maximum of about
    // 3.4e38, yet the direction must still be right.
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-7f, 0, 0}, {0, 0, 0}},
        {{kNaN, 1, 0}, {0, 0, 0}},
        {{kInf, 0, 0}, {0, 0, 0}},
        {{1e30f, 1e30f, 0}, {0.70710678f, 0.70710678f, 0}}, // squares overflow floats
    };
    for (const auto& c : cases) EXPECT_TRUE(VecNear(Normalize(c.in), c.expected));
    EXPECT_EQ(Normalize(Vector2(0, 0)), Vector2(0, 0));
    EXPECT_NEAR(glm::length(Normalize(Vector2(-2, 2))), 1.0f, 1e-6f);
}

TEST(MathVector, MoveTowardsAndClampMagnitude) {
    // The distance is 5, so a step of 2 covers 2/5 of it: (1.2, 1.6, 0). A step that reaches the
    // target must return it exactly, hence the plain equality next.
    EXPECT_TRUE(VecNear(MoveTowards(Vector3(0), Vector3(3, 4, 0), 2), Vector3(1.2f, 1.6f, 0)));
    EXPECT_EQ(MoveTowards(Vector3(0), Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
    // Start and target coincide, so there is no direction to divide out.
    EXPECT_EQ(MoveTowards(Vector3(1), Vector3(1), 0), Vector3(1));
    EXPECT_EQ(MoveTowards(Vector3(1), Vector3(kNaN), 1), Vector3(1));
    EXPECT_EQ(MoveTowards(Vector2(0), Vector2(0, 5), 2), Vector2(0, 2));

    EXPECT_TRUE(VecNear(ClampMagnitude(Vector3(3, 4, 0), 1), Vector3(0.6f, 0.8f, 0)));
    EXPECT_EQ(ClampMagnitude(Vector3(0.3f, 0, 0), 1), Vector3(0.3f, 0, 0));
    // A negative limit acts as 0.
    EXPECT_EQ(ClampMagnitude(Vector3(3, 4, 0), -1), Vector3(0));
    EXPECT_TRUE(IsFinite(ClampMagnitude(Vector3(kInf, 0, 0), 1)));
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f);
}

TEST(MathVector, AngleBetweenVectors) {
    struct Case { Vector3 a, b; float degrees; };
    // A zero or NaN vector has no direction and gives 0. In the last row the angle is 1e-4 radians
    // and its cosine about 1 - 5e-9, which a float rounds to 1.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},     {{1, 0, 0}, {5, 0, 0}, 0},   {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {1, 1, 0}, 45},     {{0, 0, 0}, {1, 0, 0}, 0},   {{1, 0, 0}, {kNaN, 0, 0}, 0},
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f}, // acos of the dot would read 0 here
    };
    for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-5f) << c.degrees;

    // Positive about +Y turns +Z towards +X.
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90, 1e-4f);
}

TEST(MathVector, ProjectOnPlane) {
    // The normal need not have unit length. The dot product is 4 and the squared length 4, so 4 /
    // 4 * (0, 2, 0) is taken away. Without the division, y would end at 2 - 8 = -6.
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
    // A zero normal removes nothing here, while Project onto a zero vector gives zero, so the two
    // parts still add up to the input.
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3}));
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 1, 0}, {1, 1, 0}), {0, 0, 0}));
    EXPECT_TRUE(VecNear(Project({1, 2, 3}, {0, 5, 0}), {0, 2, 0}));
    EXPECT_TRUE(VecNear(Project({1, 2, 3}, {0, 0, 0}), {0, 0, 0}));
}

// ---- Rotations -------------------------------------------------------------------------

TEST(MathRotation, LeftHandedConventions) {
    struct Case { Vector3 euler, in, out; };
    // For {90, 90, 0}, pitch about X leaves +X alone and yaw then turns it to -Z. With yaw first,
    // +X would go to -Z and pitch would lift that to +Y.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        // Order Z, X, Y: these two come out differently under any other order.
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(VecNear(Euler(c.euler) * c.in, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(VecNear(Rotate(Euler(c.euler), c.in), c.out));
    }
    // The rightmost factor acts first, so the product reads roll, then pitch, then yaw.
    EXPECT_TRUE(SameRotation(Euler(30, 40, 50), AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) *
                                                    AngleAxis(50, {0, 0, 1})));
    // The axis has length 2 and must be normalized before use.
    EXPECT_TRUE(VecNear(AngleAxis(90, {0, 2, 0}) * Vector3(0, 0, 1), {1, 0, 0}));
}

TEST(MathRotation, InvalidInputsGiveIdentity) {
    // The fallback is compared exactly: it must be the identity itself, not something near it.
    EXPECT_EQ(Euler(kNaN, 0, 0), kId);
    EXPECT_EQ(Euler(0, kInf, 0), kId);
    EXPECT_EQ(AngleAxis(90, {0, 0, 0}), kId);
    EXPECT_EQ(AngleAxis(kNaN, {0, 1, 0}), kId);
    EXPECT_EQ(Inverse(Quaternion(0, 0, 0, 0)), kId);
    EXPECT_EQ(Inverse(Quaternion(kNaN, 0, 0, 0)), kId);
    EXPECT_EQ(Normalize(Quaternion(0, 0, 0, 0)), kId);
    EXPECT_EQ(Rotate(Quaternion(0, 0, 0, 0), {1, 2, 3}), Vector3(1, 2, 3));
    EXPECT_EQ(EulerAngles(Quaternion(kNaN, 0, 0, 0)), Vector3(0));
    EXPECT_TRUE(VecNear(Rotate(Quaternion(2, 0, 0, 0), {1, 2, 3}), {1, 2, 3})); // non-unit input
}

TEST(MathRotation, EulerAnglesComeBackInZeroTo360) {
    struct Case { Vector3 in, out; };
    // A pitch past 90 comes back in its equal form: {120, 0, 0} reads as {60, 180, 180}, the same
    // rotation.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, 90, 0}, {0, 90, 0}},       {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}}, {{0, -90, 0}, {0, 270, 0}},   {{0, 360, 0}, {0, 0, 0}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}},   {{120, 0, 0}, {60, 180, 180}}, {{10, 200, 350}, {10, 200, 350}},
        {{0, 0, 180}, {0, 0, 180}},       {{89, 10, 20}, {89, 10, 20}},
    };
    for (const auto& c : cases) {
        Vector3 e = EulerAngles(Euler(c.in));
        EXPECT_TRUE(AnglesNear(e, c.out, 2e-3f)) << c.in.x << "," << c.in.y << "," << c.in.z;
        // AnglesNear cannot tell 360 from 0, so the range needs its own check.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Pure rotations must read back exactly zero, not 359.99998.
    EXPECT_EQ(EulerAngles(kId), Vector3(0));
    EXPECT_EQ(EulerAngles(Euler(0, 90, 0)).x, 0.0f);

    // Gimbal lock: roll folds into yaw, the rotation is kept.
    Vector3 locked = EulerAngles(Euler(90, 30, 40));
    // At a pitch of 90, yaw and roll turn about the same line in opposite senses. Yaw 30 with roll
    // 40 therefore becomes yaw 30 - 40 = -10, read as 350, with roll 0.
    EXPECT_NEAR(locked.x, 90, 1e-3f);
    EXPECT_EQ(locked.z, 0.0f);
    EXPECT_TRUE(SameRotation(Euler(locked), Euler(90, 30, 40), 1e-2f));
}

TEST(MathRotation, EulerRoundTripKeepsTheRotation) {
    // The fixed seed makes a failing sample come up again on the next run.
    RandomSource rng(99);
    // These sit on or close to a pitch of 90 or -90, where yaw and roll are hardest to separate.
    // The random samples alone would seldom land there.
    std::vector<Vector3> samples = {{90, 0, 0},      {-90, 45, 10},   {270, 10, 80},   {89.99f, 120, -40},
                                    {90.01f, 5, 5}, {-89.97f, 0, 300}, {180, 180, 180}, {0.0001f, 0, 0}};
    for (int i = 0; i < 500; ++i)
        samples.push_back({rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f)});
    for (const auto& e : samples) {
        Quaternion q = Euler(e);
        Vector3 back = EulerAngles(q);
        // Rotations are compared, not angles, because one rotation has several sets of Euler
        // angles.
        ASSERT_TRUE(SameRotation(Euler(back), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
        // Also exact enough that reading the angles twice is stable.
        ASSERT_TRUE(AnglesNear(EulerAngles(Euler(back)), back, 0.05f)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathRotation, LookRotationFaces) {
    struct Case { Vector3 forward, euler; };
    // Looking up is a pitch of -90, read as 270. Straight up and straight down run along the
    // default up direction, so yaw cannot come from forward and is expected to be 0. The length of
    // forward, as in {0, 0, 7}, has no effect.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}},    {{1, 0, 0}, {0, 90, 0}},  {{0, 0, -1}, {0, 180, 0}}, {{-1, 0, 0}, {0, 270, 0}},
        {{0, -1, 0}, {90, 0, 0}},  {{0, 1, 0}, {270, 0, 0}}, {{0, 0, 7}, {0, 0, 0}},     {{1, -1, 0}, {45, 90, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(AnglesNear(EulerAngles(LookRotation(c.forward)), c.euler, 1e-3f))
            << c.forward.x << "," << c.forward.y << "," << c.forward.z;
}

TEST(MathRotation, LookRotationBuildsAnUprightFrame) {
    struct Case { Vector3 forward, up; };
    const Case cases[] = {
        {{1, 1, 1}, {0, 1, 0}},  {{-3, 0.5f, 2}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},   {{0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 5, 0}},  {{0.2f, -1, 0.1f}, {0, 1, 0}}, {{0, 0, 1}, {0, 0.001f, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = LookRotation(c.forward, c.up);
        Vector3 f = Rotate(q, {0, 0, 1}), u = Rotate(q, {0, 1, 0}), r = Rotate(q, {1, 0, 0});
        EXPECT_TRUE(VecNear(f, Normalize(c.forward))) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
        // The frame's up need not equal the up passed in. It must lean to the same side and stand
        // at a right angle to forward.
        EXPECT_GT(glm::dot(u, c.up), 0.0f);
        EXPECT_NEAR(glm::dot(u, f), 0.0f, 1e-5f);
        // The dot product with the unit vector r equals the length of the cross product just when
        // both point the same way. This fixes the right-hand side without normalizing a cross
        // product that may be short.
        EXPECT_NEAR(glm::dot(glm::cross(Normalize(c.up), f), r), glm::length(glm::cross(Normalize(c.up), f)), 1e-5f);
        EXPECT_TRUE(VecNear(glm::cross(u, f), r)); // +X is right of +Z with +Y up
    }
}

TEST(MathRotation, LookRotationDegenerateInputsStayFinite) {
    EXPECT_EQ(LookRotation({0, 0, 0}), kId);
    EXPECT_EQ(LookRotation({kNaN, 0, 1}), kId);
    EXPECT_EQ(LookRotation({1e-7f, 0, 0}), kId);
    struct Case { Vector3 forward, up; };
    // Up is parallel to forward, zero or NaN, so it cannot settle the roll. Forward must still be
    // met exactly; the roll chosen is left open.
    const Case cases[] = {
        {{0, 3, 0}, {0, 1, 0}},  {{0, -1, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {kNaN, 0, 0}},
        {{0, 0, -1}, {0, 0, 1}}, {{0, 1, 0}, {0, -2, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_TRUE(VecNear(Rotate(q, {0, 0, 1}), Normalize(c.forward)))
            << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    }
}

TEST(MathRotation, LookRotationMatchesEulerForYawAndPitch) {
    RandomSource rng(5);
    for (int i = 0; i < 300; ++i) {
        // Pitch stays short of 90, since there forward runs along the up axis and no longer tells
        // the yaw.
        Vector3 e(rng.Range(-89.0f, 89.0f), rng.Range(0.0f, 360.0f), 0);
        Quaternion q = Euler(e);
        ASSERT_TRUE(SameRotation(LookRotation(q * Vector3(0, 0, 1)), q, 0.01f)) << e.x << "," << e.y;
        // Rolled frames come back too when their own up is given.
        Quaternion rolled = Euler(e.x, e.y, rng.Range(-180.0f, 180.0f));
        ASSERT_TRUE(SameRotation(LookRotation(rolled * Vector3(0, 0, 1), rolled * Vector3(0, 1, 0)), rolled, 0.01f));
    }
}

TEST(MathRotation, FromToRotation) {
    EXPECT_TRUE(VecNear(FromToRotation({0, 0, 1}, {1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(VecNear(FromToRotation({0, 0, 2}, {0, 3, 0}) * Vector3(0, 0, 1), {0, 1, 0}));
    // Opposite directions have a zero cross product and so no axis of their own; one at a right
    // angle has to be picked.
    Quaternion flip = FromToRotation({0, 0, 1}, {0, 0, -1});
    EXPECT_TRUE(VecNear(flip * Vector3(0, 0, 1), {0, 0, -1}));
    EXPECT_TRUE(VecNear(flip * Vector3(0, 1, 0), {0, 1, 0})); // turned about up, not upside down
    // Here up is the direction being reversed and cannot be the axis, so another is needed. Only
    // the final direction is checked.
    Quaternion flipUp = FromToRotation({0, 1, 0}, {0, -1, 0});
    EXPECT_TRUE(VecNear(flipUp * Vector3(0, 1, 0), {0, -1, 0}));
    EXPECT_EQ(FromToRotation({0, 0, 0}, {1, 0, 0}), kId);
}

TEST(MathRotation, SlerpTakesTheShortArc) {
    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(kId, yaw90, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(kId, yaw90, 2.0f), yaw90));  // clamped
    EXPECT_TRUE(SameRotation(Slerp(kId, yaw90, -1.0f), kId));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(kId, yaw90, 2.0f), Euler(0, 180, 0)));
    // The minus sign gives the same rotation with all components negated. Unless the blend allows
    // for that, it leaves the short path from 10 to 30 and misses 20.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 10, 0), -Euler(0, 30, 0), 0.5f), Euler(0, 20, 0)));
    // 270 is the same as -90, so half the short way is -45, not 135.
    EXPECT_TRUE(SameRotation(Slerp(kId, Euler(0, 270, 0), 0.5f), Euler(0, -45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(yaw90, yaw90, 0.3f), yaw90));
    // For almost equal rotations the sine in the usual slerp formula is close to 0, and dividing
    // by it would lose the result.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 0, 0), Euler(0, 0.001f, 0), 0.5f), Euler(0, 0.0005f, 0)));
    EXPECT_TRUE(SameRotation(Slerp(kId, Quaternion(kNaN, 0, 0, 0), 0.5f), kId));
    EXPECT_TRUE(SameRotation(Slerp(kId, yaw90, kNaN), kId));
}

TEST(MathRotation, AngleBetweenRotations) {
    struct Case { Quaternion a, b; float degrees; };
    // A quaternion and its negative are 0 apart, and the angle is the short one: 270 counts as 90.
    const Case cases[] = {
        {kId, Euler(0, 90, 0), 90},        {Euler(0, 90, 0), -Euler(0, 90, 0), 0}, {kId, Euler(0, 180, 0), 180},
        {kId, Euler(0, 0.01f, 0), 0.01f},  {Euler(10, 0, 0), Euler(40, 0, 0), 30}, {kId, Euler(0, 270, 0), 90},
    };
    for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-3f) << c.degrees;
}

TEST(MathRotation, RotateTowardsStepsAndStops) {
    const Quaternion target = Euler(20, 120, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(kId, Euler(0, 90, 0), 30), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(kId, Euler(0, 90, 0), 200), Euler(0, 90, 0)));
    // An infinite step arrives at once, while a NaN step does not move.
    EXPECT_TRUE(SameRotation(RotateTowards(kId, target, kInf), target));
    EXPECT_TRUE(SameRotation(RotateTowards(kId, target, kNaN), kId));

    Quaternion q = kId;
    float prev = Angle(q, target);
    for (int i = 0; i < 100; ++i) {
        q = RotateTowards(q, target, 7.0f);
        float a = Angle(q, target);
        ASSERT_LE(a, prev + 1e-3f);
        // Near the end fewer than 7 degrees remain, and the step is then what is left. After
        // arrival prev is about 0, so no further progress is asked for.
        ASSERT_GE(prev - a, std::min(prev, 7.0f) - 1e-2f); // full step until it arrives
        prev = a;
    }
    EXPECT_TRUE(SameRotation(q, target));
}

TEST(MathRotation, InverseUndoes) {
    // Each sample is undone both as a product of quaternions and by turning a vector there and
    // back.
    for (const Vector3& e : {Vector3(10, 20, 30), Vector3(-80, 190, 5), Vector3(0, 0, 0)}) {
        Quaternion q = Euler(e);
        EXPECT_TRUE(SameRotation(Inverse(q) * q, kId));
        EXPECT_TRUE(VecNear(Rotate(Inverse(q), Rotate(q, {1, 2, 3})), {1, 2, 3}));
    }
}

// ---- Colour ----------------------------------------------------------------------------

TEST(MathColor, DefaultsConstantsAndLerp) {
    EXPECT_EQ(Color(), Color::white);
    EXPECT_EQ(Color(1, 0, 0), Color::red);
    EXPECT_NE(Color::black, Color::clear);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::gray, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Alpha is blended like the other channels: halfway from clear to red, both red and alpha are
    // 0.5.
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    // A NaN t keeps the start colour, as with the scalar Lerp.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, kNaN), Color::black);
    EXPECT_EQ(Color::FromVector4(Color::yellow.ToVector4()), Color::yellow);
}

} // namespace
} // namespace engine
