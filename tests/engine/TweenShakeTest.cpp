/*
 * Runs position and rotation shakes on real transforms frame by frame and checks their bounds,
 * exact return, start point, repeatability and rate of swing. The fixture supplies the world, and
 * the tests step it themselves when they need a sample per frame. Shakes draw on the shared Random
 * state, so the tests that compare or measure motion seed it before starting a shake.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::kStep;

namespace {

class TweenShakeTest : public tweentest::TweenFixture {};

// One table row: rotation selects whether Euler angles or the position offset are measured, and
// strength is the largest offset allowed on each axis, in the same unit.
struct ShakeCase {
    const char* name;
    bool rotation;
    std::function<Tween(Transform*)> start; // a 1 s shake
    glm::vec3 strength;
};

TEST_F(TweenShakeTest, AShakeMovesWithinItsStrengthAndReturnsExactlyToTheStart) {
    const ShakeCase cases[] = {
        {"position", false, [](Transform* t) { return DOShakePosition(t, 1.0f, 0.5f); }, glm::vec3(0.5f)},
        {"position per axis", false, [](Transform* t) { return DOShakePosition(t, 1.0f, glm::vec3(0, 2, 0)); }, glm::vec3(0, 2, 0)},
        {"position, no fade", false, [](Transform* t) { return DOShakePosition(t, 1.0f, 1.0f, 20, 180, false, false); }, glm::vec3(1)},
        {"position, snapping", false, [](Transform* t) { return DOShakePosition(t, 1.0f, 3.0f, 10, 90, true); }, glm::vec3(3)},
        {"rotation", true, [](Transform* t) { return DOShakeRotation(t, 1.0f, 30.0f); }, glm::vec3(30)},
        {"rotation per axis", true, [](Transform* t) { return DOShakeRotation(t, 1.0f, glm::vec3(0, 0, 15)); }, glm::vec3(0, 0, 15)},
    };
    // Seeded once, so the rows share one random sequence and adding or reordering rows changes the
    // motion of the later ones.
    Random::InitState(42);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* t = MakeTransform();
        const glm::vec3 startPos(2, 3, 4);
        const glm::quat startRot = Euler(10, 20, 30);
        t->SetLocalPosition(startPos);
        t->SetLocalRotation(startRot);
        int completions = 0;
        k.start(t).OnComplete([&] { ++completions; });
        float biggest = 0;
        // 59 frames stay just short of the 1 s duration; the 60th, after the loop, must finish the
        // shake.
        for (int i = 0; i < 59; ++i) {
            world.Frame(kStep);
            glm::vec3 offset = k.rotation ? EulerAngles(glm::inverse(startRot) * t->localRotation()) : t->localPosition() - startPos;
            // Euler angles can come back as 359 for a turn of -1: 359 + 180 = 539, mod 360 is 179,
            // minus 180 is -1.
            if (k.rotation) offset = glm::mod(offset + 180.0f, 360.0f) - 180.0f; // degrees in (-180, 180]
            for (int axis = 0; axis < 3; ++axis) {
                // An axis with zero strength has to stay within the 0.001 tolerance, which is how
                // the per-axis rows show that x and z hold still.
                EXPECT_LE(std::abs(offset[axis]), k.strength[axis] + 1e-3f) << "frame " << i << " axis " << axis;
                biggest = std::max(biggest, std::abs(offset[axis]));
            }
            if (!k.rotation) {
                EXPECT_EQ(t->localRotation(), startRot);
            }
        }
        EXPECT_GT(biggest, 0.2f * std::max({k.strength.x, k.strength.y, k.strength.z})) << "it did shake";
        world.Frame(kStep);
        EXPECT_EQ(t->localPosition(), startPos);
        EXPECT_EQ(t->localRotation(), startRot);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenShakeTest, AShakeStartsFromWhereTheTransformIsWhenItBegins) {
    Transform* t = MakeTransform();
    // The shake runs from 0.25 s to 0.75 s, so the move at 0.1 s falls inside the delay.
    DOShakePosition(t, 0.5f, 1.0f).SetDelay(0.25f);
    Play(0.1f);
    t->SetLocalPosition({5, 5, 5});
    Play(1.0f);
    EXPECT_EQ(t->localPosition(), glm::vec3(5, 5, 5));
}

std::vector<glm::vec3> Trace(tweentest::TweenFixture& f, World& world, uint32_t seed) {
    (void)f;
    Random::InitState(seed);
    Transform* t = world.CreateObject("Camera")->transform();
    DOShakePosition(t, 0.5f, 1.0f);
    DOShakeRotation(t, 0.5f, 20.0f);
    std::vector<glm::vec3> out;
    // 30 frames cover the full 0.5 s, giving 60 vectors, position and angles in turn.
    for (int i = 0; i < 30; ++i) {
        world.Frame(kStep);
        out.push_back(t->localPosition());
        out.push_back(EulerAngles(t->localRotation()));
    }
    return out;
}

TEST_F(TweenShakeTest, ASeededRunShakesTheSame) {
    auto first = Trace(*this, world, 7);
    auto again = Trace(*this, world, 7);
    auto other = Trace(*this, world, 8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// With no randomness each new direction is straight back, so the sign flips once per change.
int SignChanges(World& world, int vibrato) {
    Random::InitState(3);
    Transform* t = world.CreateObject("Prop")->transform();
    DOShakePosition(t, 1.0f, glm::vec3(0, 1, 0), vibrato, 0.0f, false, false);
    int changes = 0;
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        // Half steps give 120 samples over the second, so a segment at vibrato 20 still spans six
        // of them.
        world.Frame(kStep / 2);
        float y = t->localPosition().y;
        EXPECT_EQ(t->localPosition().x, 0.0f);
        EXPECT_EQ(t->localPosition().z, 0.0f);
        // Zero samples are skipped on both sides: +0.4, 0, -0.4 counts as one change, and the rest
        // position at the start counts as none.
        if (y != 0 && last != 0 && (y > 0) != (last > 0)) ++changes;
        if (y != 0) last = y;
    }
    return changes;
}

TEST_F(TweenShakeTest, VibratoIsDirectionChangesPerSecond) {
    // vibrato n over 1 s: n segments, n - 1 swings, n - 2 crossings between them.
    EXPECT_EQ(SignChanges(world, 10), 8);
    EXPECT_EQ(SignChanges(world, 20), 18);
}

} // namespace
