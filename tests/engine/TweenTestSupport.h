/*
 * Gives the tween tests a world with the tween systems added, a way to play time in fixed steps,
 * and tolerant comparisons for vectors and rotations.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/glue/Modules.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace tweentest {

constexpr float kStep = 1.0f / 60.0f;

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Project::Reset();
        engine::AddTweenSystems(world);
    }

    // Plays whole frames of kStep covering `seconds`.
    void Play(float seconds, float step = kStep) {
        // Rounded, because a quotient such as 0.1 / kStep may fall just under 6 and truncation
        // would lose a frame.
        int frames = int(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) world.Frame(step);
    }

    engine::Transform* MakeTransform(const std::string& name = "Prop") { return world.CreateObject(name)->transform(); }

    engine::World world;
};

inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps))); }
inline bool SameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
    // A quaternion and its negation are the same rotation, so a dot product of -1 matches too.
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

} // namespace tweentest
