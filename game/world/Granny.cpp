/*
 * Drives the granny as she wanders, chases and catches the cat. Update runs only while StartMove
 * and Isplaying are set, and FollowPlayer chooses between chasing and wandering. Hits stop her
 * agent and schedule StartFollow by name, which begins the chase. The chase ends in
 * StopFollowPlayer when the cat is far away, or in AttackPlayer, which clears Isplaying and so
 * shuts down the other paths.
 */
#include "game/world/Granny.h"
#include "game/world/WanderPoints.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Tutorial.h"
#include "game/world/PlayerDetection.h"

namespace game {

namespace {
constexpr float kWanderSpeed = 0.35f;
// The two MoveSpeed values feed the animator's float while the other two set the agent's speed.
// Change them in pairs, or her legs and her ground speed drift apart.
constexpr float kWanderMoveSpeed = 0.25f;
constexpr float kChaseSpeed = 1.3f;
constexpr float kChaseMoveSpeed = 1.5f;
constexpr float kArrivalDistance = 2.0f;
constexpr float kNewPointAfter = 35.0f;
constexpr float kGiveUpDistance = 80.0f;
constexpr float kCatchDistance = 1.0f;
constexpr float kReachHeight = 2.0f; // above her feet: her 1.6 m and her raised arm
constexpr float kChaseTurnRate = 2.0f;
constexpr float kHitChaseDelay = 1.0f;
constexpr float kPunchChaseDelay = 3.5f;
constexpr float kEffectChaseDelay = 0.5f;
constexpr float kHitEffectTime = 1.5f;
constexpr float kPunchEffectTime = 4.0f;
constexpr const char* kRunAwayHint = "Ran Away From Papa and Hide To Survive";
} // namespace

engine::Ref<Granny> Granny::instance;

void Granny::Awake() {
    if (!instance) instance = this;
}

void Granny::Start() {
    player = engine::FindObjectOfType<PlayerDetection>();
    gameManager = engine::FindObjectOfType<GameManager>();
    agent = GetComponent<engine::NavMeshAgent>();
    SetAgentSpeed(kWanderSpeed);
    // With the stored value at 1 she wanders from the start; otherwise she stands until
    // GrannyMoveStart or SetGrannyState(true).
    if (engine::Prefs::GetInt(keys::GameTut, 0) == 1 && !StartMove) {
        MovingtheObjectRandomly();
        StartMove = true;
    }
}

void Granny::Update() {
    if (!StartMove || !Isplaying) return;
    float dt = engine::Time::deltaTime();
    // A NaN added once would stay in `time`, and the 35 s timeout could never fire again.
    if (engine::IsFinite(dt)) time += dt;
    if (FollowPlayer) {
        StartFollowPlayer();
        return;
    }
    // The timeout frees her from a point she cannot reach.
    if (glm::distance(transform()->position(), runawayDestination) < kArrivalDistance || time >= kNewPointAfter) {
        time = 0;
        MovingtheObjectRandomly();
    }
}

void Granny::OnDisable() {
    // Back at "her point" so the first step after re-enabling draws a new one.
    runawayDestination = transform()->position();
}

void Granny::GrannyMoveStart() {
    if (StartMove) return;
    MovingtheObjectRandomly();
    StartMove = true;
}

void Granny::SetGrannyState(bool en) {
    active = en;
    StartMove = en;
    // Caught is final: a resume must not wake the agent toward the cat's last place.
    if (!Isplaying) return;
    // Enabled before the new point is drawn, because MovingtheObjectRandomly gives a destination
    // only to an active agent.
    if (agent) agent->SetEnabled(en);
    if (en) MovingtheObjectRandomly();
}

void Granny::GrannyFollow(bool special) {
    if (!Isplaying) return;
    if (special)
        PlaySpecialHit();
    else
        PlayHit();
    AngryReaction();
    if (gameManager) gameManager->StartCalCulateSurvival();
    // An agent already stopped means a chase start is pending or ShowEffect is holding her, so a
    // second hit adds no further start.
    if (AgentStopped()) return;
    // If she was already chasing, FollowPlayer stays set, so Update goes on turning her and
    // testing for a catch during the delay.
    StopAgent();
    Invoke("StartFollow", kHitChaseDelay);
}

void Granny::PunchHit() {
    if (!Isplaying) return;
    if (gameManager) gameManager->AngryFemaleSound();
    RestartEffect(SpecialHit, "DisableSpecialHit");
    if (gameManager) gameManager->StartCalCulateSurvival();
    if (!AgentStopped()) {
        StopAgent();
        Invoke("StartFollow", kPunchChaseDelay);
    }
    ShowHintRunAway();
    // The punch effect lasts longer than a thrown hit's; rescheduled over RestartEffect's.
    CancelInvoke("DisableSpecialHit");
    Invoke("DisableSpecialHit", kPunchEffectTime);
}

// Calls come in pairs: true holds her in place, and only the later false schedules the chase. Hits
// in between find the agent stopped and schedule nothing, so without the false she stays put.
void Granny::ShowEffect(bool show) {
    if (!Isplaying) return;
    if (show) {
        // A chase start still pending from an earlier hit would set her running mid-effect.
        CancelInvoke("StartFollow");
        StopAgent();
        SetMoveSpeed(0);
        return;
    }
    AngryReaction();
    Invoke("StartFollow", kEffectChaseDelay);
    if (gameManager) gameManager->StartCalCulateSurvival();
    ShowHintRunAway();
}

void Granny::AngryReaction() {
    if (!Isplaying) return;
    if (animator) animator->SetTrigger("AngryPointingGesture");
    if (gameManager) gameManager->AngryFemaleSound();
}

void Granny::StopFollowPlayer() {
    // Caught: she keeps her pose and weapon; no new point, no turn.
    if (!Isplaying) {
        FollowPlayer = false;
        return;
    }
    for (auto& bat : bats)
        if (bat) bat->SetActive(false);
    ChasingStatus(false);
    FollowPlayer = false;
    // Gives the new point its full 35 s, whatever the chase used up.
    time = 0;
    MovingtheObjectRandomly();
}

void Granny::StartFollowPlayer() {
    LookPlayer(kChaseTurnRate);
    if (!player) return;
    glm::vec3 cat = player->transform()->position();
    glm::vec3 here = transform()->position();
    float d = glm::distance(here, cat);
    // A bad position on either side skips the frame, so it neither ends the chase nor reaches the
    // agent.
    if (!engine::IsFinite(d)) return;
    if (d > kGiveUpDistance) {
        StopFollowPlayer();
        return;
    }
    // Reaching the cat is arm's length on the ground plane, as high up as her arms go: a cat
    // crouched on her head or on a low table beside her is within reach.
    float across = glm::length(glm::vec2(cat.x - here.x, cat.z - here.z));
    float above = cat.y - here.y;
    // A cat 0.6 m across and 1.5 m up is caught; at 2.5 m up it is not, and she keeps heading for
    // it.
    if (across < kCatchDistance && above > -kCatchDistance && above < kReachHeight) {
        AttackPlayer();
        return;
    }
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(cat);
}

void Granny::AttackPlayer() {
    if (!Isplaying) return;
    if (gameManager) gameManager->DisableSteps();
    SetMoveSpeed(0);
    if (animator) {
        // A gesture still queued from a hit this frame must not replace the attack pose.
        animator->ResetTrigger("AngryPointingGesture");
        animator->SetTrigger("Attack");
    }
    if (gameManager) {
        gameManager->CatDieSound();
        gameManager->FailGame();
    }
    // Stops her from sliding on toward the last destination during the attack pose.
    if (agent) agent->SetEnabled(false);
    ChasingStatus(false);
    // FollowPlayer may still be set, but Update now returns before reading it, and a second call
    // here stops at its first line, so the game is failed once.
    Isplaying = false;
}

// The chase sound and the video pickups are opposites: the pickups are hidden while she chases.
void Granny::ChasingStatus(bool en) {
    if (chasingSound) chasingSound->SetActive(en);
    if (gameManager && gameManager->EnvVideoPickups) gameManager->EnvVideoPickups->SetActive(!en);
}

void Granny::PlayHit() { RestartEffect(HitParticles, "DisableHit"); }

void Granny::PlaySpecialHit() { RestartEffect(SpecialHit, "DisableSpecialHit"); }

// Switches an effect off and on to play it from the start. The old timer has to go too: with hits
// at 0 s and 1 s it would end the second effect at 1.5 s instead of 2.5 s.
void Granny::RestartEffect(const engine::Ref<engine::GameObject>& effect, const char* disableMethod) {
    if (!effect) return;
    if (effect->activeSelf()) {
        effect->SetActive(false);
        CancelInvoke(disableMethod);
    }
    effect->SetActive(true);
    Invoke(disableMethod, kHitEffectTime);
}

void Granny::DisableHit() {
    if (HitParticles) HitParticles->SetActive(false);
}

void Granny::DisableSpecialHit() {
    if (SpecialHit) SpecialHit->SetActive(false);
}

void Granny::StartFollow() {
    // A chase start still pending when she caught the cat stays without effect.
    if (!Isplaying) return;
    ChasingStatus(true);
    SetMoveSpeed(kChaseMoveSpeed);
    SetAgentSpeed(kChaseSpeed);
    // The hit that led here stopped the agent. Resuming also lets AgentStopped report false again,
    // so the next hit can schedule its own delay.
    if (agent) agent->Resume();
    FollowPlayer = true;
    ShowWeapon();
}

void Granny::ShowWeapon() {
    // Hides the whole list first, so a bat from an earlier chase is not left showing beside the
    // new one.
    for (auto& bat : bats)
        if (bat) bat->SetActive(false);
    if (bats.empty()) return;
    int pick = engine::Random::Range(0, int(bats.size()));
    if (pick >= 0 && pick < int(bats.size()) && bats[size_t(pick)]) bats[size_t(pick)]->SetActive(true);
}

void Granny::MovingtheObjectRandomly() {
    // An inactive granny keeps her old destination and makes no footstep sound.
    if (!gameObject()->activeInHierarchy()) return;
    runawayDestination = RandomNavmeshPoints();
    if (agent && agent->isActiveAndEnabled()) {
        agent->Resume();
        agent->SetDestination(runawayDestination);
    }
    SetMoveSpeed(kWanderMoveSpeed);
    SetAgentSpeed(kWanderSpeed);
    if (GameManager::instance) GameManager::instance->FootStepsSound();
    Direction_Manager(runawayDestination);
}

glm::vec3 Granny::RandomNavmeshPoints() const {
    return wander::RandomNavmeshPoint(transform()->position(), runawayDistance, runawayDestination);
}

void Granny::Direction_Manager(const glm::vec3& whereTolook) {
    TurnToward(whereTolook, lookingSpeed * engine::Time::deltaTime());
}

void Granny::LookPlayer(float speed) {
    if (!player) return;
    TurnToward(player->transform()->position(), engine::Time::deltaTime() * speed);
}

void Granny::TurnToward(const glm::vec3& point, float fraction) {
    glm::vec3 here = transform()->position();
    // Height is left out so that she turns about the vertical and does not tilt toward a cat above
    // or below her.
    glm::vec3 dir(point.x - here.x, 0, point.z - here.z);
    // Standing on the point (or a bad value) gives no heading to turn to.
    if (!engine::IsFinite(dir) || glm::dot(dir, dir) < 1e-8f || !engine::IsFinite(fraction)) return;
    glm::quat target = engine::LookRotation(dir);
    // Covers a share of the remaining turn: at rate 2, a 0.02 s frame turns her 4% of the way. A
    // 0.8 s frame would give 1.6, which the clamp cuts to a full turn.
    glm::quat next = engine::Slerp(transform()->rotation(), target, std::clamp(fraction, 0.0f, 1.0f));
    if (engine::IsFinite(next)) transform()->SetRotation(next);
}

void Granny::SetMoveSpeed(float v) {
    if (animator) animator->SetFloat("MoveSpeed", v);
}

void Granny::SetAgentSpeed(float v) {
    if (agent) agent->speed = v;
}

// Without an agent this is false, so each hit then schedules its own chase start.
bool Granny::AgentStopped() const { return agent && agent->isStopped; }

void Granny::StopAgent() {
    if (agent) agent->Stop();
}

void Granny::ShowHintRunAway() {
    if (Tutorial::instance) Tutorial::instance->ShowMsg(kRunAwayHint);
}

void Granny::Register(engine::TypeRegistry& r) {
    // Names passed to Invoke and CancelInvoke have to match the delayed steps listed at the end.
    r.Add<Granny>("Granny")
        .Field("animator", &Granny::animator)
        .Field("agent", &Granny::agent)
        .Field("runawayDistance", &Granny::runawayDistance)
        .Field("lookingSpeed", &Granny::lookingSpeed)
        .Field("bats", &Granny::bats)
        .Field("HitParticles", &Granny::HitParticles)
        .Field("SpecialHit", &Granny::SpecialHit)
        .Field("chasingSound", &Granny::chasingSound)
        .Method("GrannyMoveStart", &Granny::GrannyMoveStart)
        .Method("SetGrannyState", &Granny::SetGrannyState)
        .Method("GrannyFollow", &Granny::GrannyFollow)
        .Method("PunchHit", &Granny::PunchHit)
        .Method("ShowEffect", &Granny::ShowEffect)
        .Method("AngryReaction", &Granny::AngryReaction)
        .Method("StopFollowPlayer", &Granny::StopFollowPlayer)
        .Method("StartFollowPlayer", &Granny::StartFollowPlayer)
        .Method("AttackPlayer", &Granny::AttackPlayer)
        .Method("ChasingStatus", &Granny::ChasingStatus)
        .Method("PlayHit", &Granny::PlayHit)
        .Method("PlaySpecialHit", &Granny::PlaySpecialHit)
        // Delayed steps, scheduled by name.
        .Method("StartFollow", &Granny::StartFollow)
        .Method("DisableHit", &Granny::DisableHit)
        .Method("DisableSpecialHit", &Granny::DisableSpecialHit);
}

} // namespace game
