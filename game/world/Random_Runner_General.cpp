/*
 * Keeps a character walking between random navigation points. Start takes the current position as
 * the destination, and each Update draws a new point once the walker is within kArrivalDistance of
 * it. A successful draw is passed on to the agent, the animator and a turn toward the point.
 */
#include "game/world/Random_Runner_General.h"

#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/world/WanderPoints.h"

namespace game {

namespace {
constexpr float kArrivalDistance = 2.0f;
constexpr float kMoveSpeed = 0.25f;

std::string PointText(const glm::vec3& p) {
    char buf[96];
    // snprintf cuts very large coordinates to the buffer instead of overrunning it.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}
} // namespace

void Random_Runner_General::Register(engine::TypeRegistry& r) {
    r.Add<Random_Runner_General>("Random_Runner_General")
        .Field("animator", &Random_Runner_General::animator)
        .Field("runawayDistance", &Random_Runner_General::runawayDistance)
        .Field("lookingSpeed", &Random_Runner_General::lookingSpeed)
        .Method("MovingtheObjectRandomly", &Random_Runner_General::MovingtheObjectRandomly);
}

void Random_Runner_General::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    // Where it stands until a draw succeeds.
    runawayDestination = transform()->position();
    MovingtheObjectRandomly();
}

void Random_Runner_General::Update() {
    // A point drawn closer than 2 units counts as reached at once, so the next frame draws again.
    if (glm::distance(transform()->position(), runawayDestination) < kArrivalDistance) MovingtheObjectRandomly();
}

// Drops the old goal, so a walker enabled again at the same spot draws a fresh point on its first
// Update.
void Random_Runner_General::OnDisable() { runawayDestination = transform()->position(); }

void Random_Runner_General::MovingtheObjectRandomly() {
    glm::vec3 before = runawayDestination;
    runawayDestination = wander::RandomNavmeshPoint(transform()->position(), runawayDistance, runawayDestination);
    // A failed draw keeps the old point; it is tried again next frame, quietly.
    if (runawayDestination == before) return;
    engine::Log::Info(PointText(runawayDestination));
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(runawayDestination);
    if (animator) animator->SetFloat("MoveSpeed", kMoveSpeed);
    // Runs once per successful draw, not every frame: lookingSpeed 5 in a 0.02 s frame passes 0.1.
    wander::TurnToward(*transform(), runawayDestination, lookingSpeed * engine::Time::deltaTime());
}

} // namespace game
