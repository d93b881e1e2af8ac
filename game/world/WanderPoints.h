#pragma once
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

// Shared steps of the background walkers (baby, mice, runners).
namespace game::wander {

// A random point of the navigation mesh near `from` (a draw inside the sphere of `distance`,
// then the nearest mesh point within `distance`). A draw that finds no mesh point, or one that
// a path reaches only partly, gives `current` back: the walker keeps the point it has.
glm::vec3 RandomNavmeshPoint(const glm::vec3& from, float distance, const glm::vec3& current);

// The pausing walkers' per-frame test: adds the frame time to `time` and says whether the walker
// is within 2 m of its point or has walked toward it for 35 s (stuck on furniture).
bool ArrivedOrOverdue(const glm::vec3& at, const glm::vec3& point, float& time);

// Turns `t` toward the horizontal direction of `point` by `fraction` of the way.
void TurnToward(engine::Transform& t, const glm::vec3& point, float fraction);

} // namespace game::wander
