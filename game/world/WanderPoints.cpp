/*
 * Helpers that pick a random reachable point, tell when it is time for a new one, and turn a
 * walker toward it; they keep no state, so the caller holds the point and the timer.
 */
#include "game/world/WanderPoints.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"

namespace game::wander {

glm::vec3 RandomNavmeshPoint(const glm::vec3& from, float distance, const glm::vec3& current) {
    if (!engine::IsFinite(from) || !std::isfinite(distance) || distance < 0) return current;
    glm::vec3 sample = from + engine::Random::InsideUnitSphere() * distance;
    // Only where the walker can go from here: a point on a tabletop island or behind furniture
    // would hold it at an edge until its 35 s redraw.
    auto hit = engine::NavMesh::SampleReachablePosition(from, sample, distance, engine::NavMesh::AllAreas);
    if (!hit || !engine::IsFinite(*hit)) return current;
    return *hit;
}

bool ArrivedOrOverdue(const glm::vec3& at, const glm::vec3& point, float& time) {
    constexpr float kArrivalDistance = 2.0f;
    constexpr float kNewPointAfter = 35.0f;
    float dt = engine::Time::deltaTime();
    // The caller must set time back to 0 with each new point, or the test stays true once 35 s
    // have passed.
    if (std::isfinite(dt)) time += dt;
    return glm::distance(at, point) < kArrivalDistance || time >= kNewPointAfter;
}

void TurnToward(engine::Transform& t, const glm::vec3& point, float fraction) {
    glm::vec3 here = t.position();
    glm::vec3 dir(point.x - here.x, 0, point.z - here.z);
    // Standing on the point gives no direction, so the heading stays.
    if (!engine::IsFinite(dir) || glm::dot(dir, dir) < 1e-8f || !std::isfinite(fraction)) return;
    // A fraction of 0.25 turns 20 degrees of an 80 degree difference.
    glm::quat next = engine::Slerp(t.rotation(), engine::LookRotation(dir), std::clamp(fraction, 0.0f, 1.0f));
    if (engine::IsFinite(next)) t.SetRotation(next);
}

} // namespace game::wander
