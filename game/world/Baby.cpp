/*
 * Runs a walk-and-pause loop over random navigation points. MovingtheObjectRandomly picks a point
 * and sets StartMove, Update waits for arrival or a timeout, and StayAndMove clears StartMove and
 * schedules the next walk by name. Collisions are handled apart from the loop and only trigger the
 * angry sound.
 */
#include "game/world/Baby.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/world/Item.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WanderPoints.h"

namespace game {

namespace {
constexpr float kPause = 6.0f;
} // namespace

engine::Ref<Baby> Baby::instance;

void Baby::Register(engine::TypeRegistry& r) {
    // Invoke finds its target by name, so "MovingtheObjectRandomly" here must match the string
    // used in StayAndMove.
    r.Add<Baby>("Baby")
        .Field("animator", &Baby::animator)
        .Field("runawayDistance", &Baby::runawayDistance)
        .Field("lookingSpeed", &Baby::lookingSpeed)
        .Field("StartMove", &Baby::StartMove)
        .Method("StayAndMove", &Baby::StayAndMove)
        .Method("AngryReaction", &Baby::AngryReaction)
        .Method("MovingtheObjectRandomly", &Baby::MovingtheObjectRandomly);
}

void Baby::Awake() {
    // The first one awake keeps the slot; a later one does not replace it while it is set.
    if (!instance) instance = this;
}

void Baby::Start() {
    player = engine::FindObjectOfType<PlayerDetection>();
    gameManager = engine::FindObjectOfType<GameManager>();
    agent = GetComponent<engine::NavMeshAgent>();
    // Where it stands until a draw succeeds.
    runawayDestination = transform()->position();
    MovingtheObjectRandomly();
}

void Baby::Update() {
    if (StartMove && wander::ArrivedOrOverdue(transform()->position(), runawayDestination, time)) StayAndMove();
}

// With the target at its own feet, a walk cut short by disabling ends on the first Update
// afterwards, and a pause follows.
void Baby::OnDisable() { runawayDestination = transform()->position(); }

void Baby::MovingtheObjectRandomly() {
    time = 0;
    // The old destination is passed along so that a failed draw leaves the target as it was.
    runawayDestination = wander::RandomNavmeshPoint(transform()->position(), runawayDistance, runawayDestination);
    if (agent && agent->isActiveAndEnabled()) {
        agent->Resume();
        agent->SetDestination(runawayDestination);
    }
    if (animator) {
        animator->SetTrigger("readyToRun");
        animator->SetBool("isWalk", true);
    }
    StartMove = true;
    if (GameManager::instance) GameManager::instance->FootStepsSound();
    wander::TurnToward(*transform(), runawayDestination, lookingSpeed * engine::Time::deltaTime());
}

void Baby::StayAndMove() {
    // Keeps Update from coming back here during the pause, which would queue another walk every
    // frame.
    StartMove = false;
    if (agent) agent->Stop();
    if (animator) animator->SetBool("isWalk", false);
    Invoke("MovingtheObjectRandomly", kPause);
}

void Baby::AngryReaction() {
    if (gameManager) gameManager->AngryFemaleSound();
}

void Baby::OnCollisionEnter(const engine::Collision& c) {
    if (!c.collider) return;
    engine::GameObject* other = c.collider->gameObject();
    if (!other->CompareTag("Item") && !other->CompareTag("Ball")) return;
    // Only an item still flying from a throw; one lying or held is no hit.
    Item* item = other->GetComponent<Item>();
    // The collider may sit on a child of the thrown object, so the object holding the rigidbody is
    // tried as well.
    if (!item && c.rigidbody) item = c.rigidbody->gameObject()->GetComponent<Item>();
    if (!item || !item->attack) return;
    engine::Log::Info("Baby hit by " + other->name);
    if (gameManager) gameManager->AngryFemaleSound();
}

} // namespace game
