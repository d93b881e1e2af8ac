/*
 * Drives the panel that offers a skill. OnEnable picks the skill and fills in pictures, texts and
 * video from parallel lists indexed by curr_Skill; the buttons then lead to an advert, a grant or
 * closing the panel. ClaimSkill reaches GrantReward through the rewarded video's callback, and
 * GrantReward passes the skill to PlayerDetection and hides the panel. The message offers share
 * one static counter, so their rotation carries on across panels.
 */
#include "game/world/SpecialEffect.h"

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/GameManager.h"
#include "game/core/ShowObject.h"
#include "game/world/PlayerDetection.h"

namespace game {

int SpecialEffect::offerCounter = skill::None;

namespace {

// Null for an index outside the list, so a list shorter than the others leaves its widget
// unchanged.
template <class T>
const T* Entry(const std::vector<T>& list, int i) {
    return i >= 0 && i < int(list.size()) ? &list[size_t(i)] : nullptr;
}

} // namespace

void SpecialEffect::Register(engine::TypeRegistry& r) {
    r.Add<SpecialEffect>("SpecialEffect")
        .Field("isMsgOffer", &SpecialEffect::isMsgOffer)
        .Field("RandomSkill", &SpecialEffect::RandomSkill)
        .Field("curr_Skill", &SpecialEffect::curr_Skill)
        .Field("Skill_Img", &SpecialEffect::Skill_Img)
        .Field("Btn_Img", &SpecialEffect::Btn_Img)
        .Field("SkillTitle", &SpecialEffect::SkillTitle)
        .Field("SkillDescription", &SpecialEffect::SkillDescription)
        .Field("skills", &SpecialEffect::skills)
        .Field("Btns", &SpecialEffect::Btns)
        .Field("TitleTxt", &SpecialEffect::TitleTxt)
        .Field("DesTxt", &SpecialEffect::DesTxt)
        .Field("SkillVideos", &SpecialEffect::SkillVideos)
        .Field("claimBtn", &SpecialEffect::claimBtn)
        .Field("adsBtn", &SpecialEffect::adsBtn)
        .Method("ClaimSkill", &SpecialEffect::ClaimSkill)
        .Method("NoThanksBtn", &SpecialEffect::NoThanksBtn)
        .Method("ShowInterstitial", &SpecialEffect::ShowInterstitial)
        .Method("FireGun", &SpecialEffect::FireGun)
        .Method("GrantReward", &SpecialEffect::GrantReward);
}

// Searches only while the reference is empty; GrantReward calls it again in case Start found
// nothing.
void SpecialEffect::FindDetection() {
    if (!detection) detection = engine::FindObjectOfType<PlayerDetection>();
}

void SpecialEffect::Start() { FindDetection(); }

void SpecialEffect::OnEnable() {
    if (isMsgOffer) {
        // Exactly one of the two buttons shows: the advert button on the None turn, the claim
        // button on the others.
        ShowObject(claimBtn, offerCounter != skill::None);
        ShowObject(adsBtn, offerCounter == skill::None);
        curr_Skill = offerCounter;
        // Advances each time a message offer is shown, even if it is then declined; the remainder
        // wraps the last entry back to 0.
        offerCounter = (offerCounter + 1) % kRotatingEntries;
    } else {
        if (RandomSkill) curr_Skill = engine::Random::Range(0, 3); // never the punch
        if (Btn_Img)
            if (auto* b = Entry(Btns, curr_Skill)) Btn_Img->sprite = *b;
    }
    if (Skill_Img)
        if (auto* s = Entry(skills, curr_Skill)) Skill_Img->sprite = *s;
    if (SkillTitle)
        if (auto* t = Entry(TitleTxt, curr_Skill)) SkillTitle->text = *t;
    if (SkillDescription)
        if (auto* d = Entry(DesTxt, curr_Skill)) SkillDescription->text = *d;
    // All are hidden first, so the clip of a previously shown skill does not stay on.
    for (auto& v : SkillVideos) ShowObject(v, false);
    if (auto* v = Entry(SkillVideos, curr_Skill)) ShowObject(*v, true);
}

void SpecialEffect::ClaimSkill() {
    if (!Ads_Manager::instance) return;
    // The video may end after this panel is destroyed, so the callback tests a reference instead
    // of using a raw this.
    engine::Ref<SpecialEffect> self(this);
    Ads_Manager::instance->ShowRewardedVideo([self] {
        if (self) self->GrantReward();
    });
}

void SpecialEffect::GrantReward() {
    FindDetection();
    if (detection) detection->GrantReward(curr_Skill);
    gameObject()->SetActive(false);
}

void SpecialEffect::NoThanksBtn() { gameObject()->SetActive(false); }

void SpecialEffect::ShowInterstitial() {
    if (Ads_Manager::instance) Ads_Manager::instance->ShowGenericInterstitialAd();
}

// Goes through GameManager and leaves the panel open, unlike GrantReward.
void SpecialEffect::FireGun() {
    if (GameManager::instance) GameManager::instance->GrantReward(curr_Skill);
}

} // namespace game
