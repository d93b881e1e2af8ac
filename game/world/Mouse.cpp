/*
 * Moves a mouse through a loop of walking legs and short pauses, using tweens near the machine and
 * the nav agent outside it. MouseMoveStart slides it out, and the end of that slide calls
 * MovingtheObjectRandomly, which picks a destination and sets isMove. Update watches for the end
 * of the leg and hands over to StayAndMove, which schedules the next one. Tweens and agent both
 * drive the transform, so the agent is disabled before ResetMouse glides the mouse home.
 */
#include "game/world/Mouse.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameManager.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WanderPoints.h"

namespace game {

namespace {
constexpr float kPause = 0.1f;
constexpr float kGlide = 0.5f;
} // namespace

void Mouse::Register(engine::TypeRegistry& r) {
    r.Add<Mouse>("Mouse")
        .Field("agent", &Mouse::agent)
        .Field("runawayDistance", &Mouse::runawayDistance)
        .Field("lookingSpeed", &Mouse::lookingSpeed)
        .Method("MouseMoveStart", &Mouse::MouseMoveStart)
        .Method("ResetMouse", &Mouse::ResetMouse)
        .Method("StayAndMove", &Mouse::StayAndMove)
        .Method("MovingtheObjectRandomly", &Mouse::MovingtheObjectRandomly);
}

void Mouse::Start() {
    player = engine::FindObjectOfType<PlayerDetection>();
    gameManager = engine::FindObjectOfType<GameManager>();
    agent = GetComponent<engine::NavMeshAgent>();
    // Kept in local space because the glide home is a local move; runawayDestination is a world
    // position.
    startPos = transform()->localPosition();
    runawayDestination = transform()->position();
}

void Mouse::Update() {
    if (isMove && wander::ArrivedOrOverdue(transform()->position(), runawayDestination, time)) StayAndMove();
}

void Mouse::OnDisable() { runawayDestination = transform()->position(); }

void Mouse::MouseMoveStart() {
    // A mouse already walking or sliding out ignores another release.
    if (isMove || slide_.IsActive()) return;
    // A glide home still running would pull against the slide on the same transform.
    backMove_.Kill();
    backTurn_.Kill();
    slide_ = engine::DOLocalMoveZ(transform(), kSlideOutZ, kGlide).OnComplete(this, [this] { MovingtheObjectRandomly(); });
}

void Mouse::MovingtheObjectRandomly() {
    // The time handed to ArrivedOrOverdue starts afresh with each leg.
    time = 0;
    // Before the agent wakes: it takes the transform as its place, and the draw starts there.
    if (agent) {
        agent->Resume();
        agent->SetEnabled(true);
    }
    runawayDestination = wander::RandomNavmeshPoint(transform()->position(), runawayDistance, runawayDestination);
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(runawayDestination);
    isMove = true;
    if (GameManager::instance) GameManager::instance->FootStepsSound();
    wander::TurnToward(*transform(), runawayDestination, lookingSpeed * engine::Time::deltaTime());
}

void Mouse::StayAndMove() {
    // Cleared first so Update does not end the same leg again during the pause.
    isMove = false;
    if (agent) {
        agent->Stop();
        agent->SetEnabled(false);
    }
    Invoke("MovingtheObjectRandomly", kPause);
}

void Mouse::ResetMouse() {
    isMove = false;
    // A slide still running or a pause still pending would set it walking again after the reset.
    slide_.Kill();
    CancelInvoke("MovingtheObjectRandomly");
    if (agent) {
        agent->Stop();
        agent->SetEnabled(false);
    }
    backMove_ = engine::DOLocalMove(transform(), startPos, kGlide);
    // The mouse turns back to zero local rotation; Start stores a position but no rotation.
    backTurn_ = engine::DOLocalRotate(transform(), glm::vec3(0), kGlide);
}

} // namespace game
