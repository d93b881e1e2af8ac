#include "engine/animation/Animator.h"
#include "game/core/GameManager.h"
#include "game/world/SpecialEffect.h"
#include "game/world/Granny.h"

// The skill offer and the gun skills' effects on the granny. Each effect ends on its own
// schedule; she stays stopped until the last one running has ended, then turns on the cat.
namespace game {

namespace {

struct EffectRow {
    const char* state;
    float seconds;
    const char* end; // the effect's own end, a delayed call
};

// By skill id: 0 fire, 1 bees, 2 electric shock.
const EffectRow kEffects[] = {
    {"FireAttack", 4.0f, "EndFireEffect"},
    {"BeesAttack", 4.1f, "EndBeesEffect"},
    {"ElectricShok", 5.0f, "EndElectricEffect"},
};

} // namespace

game::SpecialEffect* GameManager::OfferPanel() const {
    return SpecialEffect ? SpecialEffect->GetComponent<game::SpecialEffect>() : nullptr;
}

void GameManager::ShowSpecialPanel() {
    // An offer already on screen stays what it is: a second zone must not change what
    // the player is about to claim.
    if (!SpecialEffect || SpecialEffect->activeSelf()) return;
    if (auto* panel = OfferPanel()) panel->RandomSkill = true;
    SpecialEffect->SetActive(true);
}

void GameManager::ShowSpecialSkill(int skill) {
    if (!SpecialEffect || SpecialEffect->activeSelf()) return;
    if (auto* panel = OfferPanel()) {
        panel->RandomSkill = false;
        panel->curr_Skill = skill;
    }
    SpecialEffect->SetActive(true);
}

void GameManager::GrantReward(int skill) {
    if (skill < 0 || skill > 2) return;
    switch (skill) {
        case 0: SetShown(fireEffect, true); break;
        case 1:
            SetShown(BeeParticles, true);
            SetShown(BeeSounds, true);
            break;
        default: SetShown(electricEffect, true); break;
    }
    const EffectRow& e = kEffects[skill];
    if (granny) granny->ShowEffect(true);
    if (grannyAnim) grannyAnim->Play(e.state);
    CancelInvoke(e.end); // the same effect again runs its full time from now
    Invoke(e.end, e.seconds);
}

void GameManager::EndFireEffect() {
    SetShown(fireEffect, false);
    EffectEnded();
}

void GameManager::EndBeesEffect() {
    SetShown(BeeParticles, false);
    SetShown(BeeSounds, false);
    EffectEnded();
}

void GameManager::EndElectricEffect() {
    SetShown(electricEffect, false);
    EffectEnded();
}

void GameManager::EffectEnded() {
    for (const EffectRow& e : kEffects)
        if (IsInvoking(e.end)) return;
    ResetAllEffects();
}

void GameManager::ResetAllEffects() {
    SetShown(BeeSounds, false);
    SetShown(BeeParticles, false);
    SetShown(fireEffect, false);
    SetShown(electricEffect, false);
    if (granny) granny->ShowEffect(false);
    for (const EffectRow& e : kEffects) CancelInvoke(e.end);
}

} // namespace game
