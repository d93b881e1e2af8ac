/*
 * Plays one punch as a timed chain: Attack stretches the arm and schedules a hit step, the hit
 * step plays its effects and schedules DisablePunch, and that hides the arm object. The delayed
 * steps are looked up by the names given in Register. isAttack blocks a second punch during the
 * chain, and OnDisable undoes whatever is left if the object is hidden early.
 */
#include "game/world/Punching.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameManager.h"
#include "game/world/Granny.h"

namespace game {

void Punching::Register(engine::TypeRegistry& r) {
    r.Add<Punching>("Punching")
        .Field("granny", &Punching::granny)
        .Field("BoxStretch", &Punching::BoxStretch)
        .Field("PunchParticles", &Punching::PunchParticles)
        .Field("dustParticles", &Punching::dustParticles)
        .Method("Attack", &Punching::Attack)
        .Method("HitGranny", &Punching::HitGranny)
        .Method("HitOther", &Punching::HitOther)
        .Method("DisablePunch", &Punching::DisablePunch);
}

void Punching::Attack(bool isGranny) {
    if (isAttack) return;
    engine::Log::Info("Attack Punch");
    isAttack = true;
    if (BoxStretch) {
        // The callback holds its own reference and tests it, since the transform may be gone when
        // the stretch ends.
        engine::Ref<engine::Transform> box = BoxStretch;
        engine::DOScaleZ(box.Get(), kReach, kStretchTime).OnComplete(this, [box] {
            if (box) engine::DOScaleZ(box.Get(), kRest, kStretchTime).SetDelay(0.05f);
        });
    }
    // A granny hit lands at 0.1 s and hides the arm at about 0.35 s, just as the tweens end (0.15
    // + 0.05 + 0.15); a miss lands at full stretch, 0.15 s, and hides it at about 0.4 s.
    if (isGranny) Invoke("HitGranny", 0.1f);
    else Invoke("HitOther", 0.15f);
}

void Punching::HitGranny() {
    if (PunchParticles) PunchParticles->Play();
    if (GameManager::instance) GameManager::instance->PunchSound();
    if (granny) {
        if (granny->animator) granny->animator->Play("HitPunch");
        granny->PunchHit();
    }
    Invoke("DisablePunch", 0.25f);
}

void Punching::HitOther() {
    if (GameManager::instance) {
        GameManager::instance->PunchSound();
        // Brings back the pickups that were hidden when the punch was granted.
        if (GameManager::instance->EnvVideoPickups) GameManager::instance->EnvVideoPickups->SetActive(true);
    }
    if (dustParticles) dustParticles->Play();
    Invoke("DisablePunch", 0.25f);
}

void Punching::DisablePunch() {
    gameObject()->SetActive(false);
    isAttack = false;
}

// Pending steps must not fire on a hidden arm, and a killed tween may stop mid-stretch, so the
// depth is put back to kRest for the next punch.
void Punching::OnDisable() {
    CancelInvoke();
    if (BoxStretch) {
        engine::Tweens::Kill(BoxStretch.Get());
        BoxStretch->SetLocalScale(glm::vec3(BoxStretch->localScale().x, BoxStretch->localScale().y, kRest));
    }
    isAttack = false;
}

} // namespace game
