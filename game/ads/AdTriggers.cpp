/*
 * Turns the switching on of panels into ad requests, and runs the timed fill of an offer button.
 * The two interstitial triggers find the Ads_Manager and call it from OnEnable, one with a slot
 * number and the other for the generic ad once its checks pass. AdButtonController works without
 * the manager: OnEnable starts a coroutine that empties the fill and then deactivates the object.
 */
#include "game/ads/AdTriggers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"

namespace game {

int InterCalling::Slot() const {
    const bool flags[13] = {isFirst, isSecond, isThird, isForth, isFifth, isSix, isSeven,
                            isEight, isNine,   isTen,   isEleven, isTwelve, isThirteen};
    // Flags are tried in order and the lowest wins: with isThird and isFifth both set, the loop
    // stops at i = 2 and returns 3.
    for (int i = 0; i < 13; ++i)
        if (flags[i]) return i + 1;
    return 0;
}

void InterCalling::OnEnable() {
    // Looked up again on each enabling, so a manager created since the last one is still found.
    mediation = engine::FindObjectOfType<Ads_Manager>();
    if (!mediation) return;
    mediation->ShowMenuSlot(Slot());
}

void InterCalling::Register(engine::TypeRegistry& r) {
    r.Add<InterCalling>("InterCalling")
        .Field("isFirst", &InterCalling::isFirst)
        .Field("isSecond", &InterCalling::isSecond)
        .Field("isThird", &InterCalling::isThird)
        .Field("isForth", &InterCalling::isForth)
        .Field("isFifth", &InterCalling::isFifth)
        .Field("isSix", &InterCalling::isSix)
        .Field("isSeven", &InterCalling::isSeven)
        .Field("isEight", &InterCalling::isEight)
        .Field("isNine", &InterCalling::isNine)
        .Field("isTen", &InterCalling::isTen)
        .Field("isEleven", &InterCalling::isEleven)
        .Field("isTwelve", &InterCalling::isTwelve)
        .Field("isThirteen", &InterCalling::isThirteen);
}

void Show_Admob_InterstitialAd::Awake() { mediation = engine::FindObjectOfType<Ads_Manager>(); }

void Show_Admob_InterstitialAd::OnEnable() {
    if (!mediation) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    // On a menu panel a missing settings instance counts as off, just like MainMenuInter being
    // false.
    if (isMenu && !(RemoteConfigurationSetting::instance && RemoteConfigurationSetting::instance->MainMenuInter)) return;
    mediation->ShowGenericInterstitialAd();
}

void Show_Admob_InterstitialAd::Register(engine::TypeRegistry& r) {
    r.Add<Show_Admob_InterstitialAd>("Show_Admob_InterstitialAd").Field("isMenu", &Show_Admob_InterstitialAd::isMenu);
}

void AdButtonController::OnEnable() {
    if (fillImage) fillImage->SetFillAmount(1);
    StartCoroutine(Countdown());
}

engine::Routine AdButtonController::Countdown() {
    // A duration from data that is not a positive number ends the countdown at once.
    float duration = std::isfinite(fillDuration) ? fillDuration : 0;
    float start = fillImage ? fillImage->fillAmount() : 1;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        // The last frame can overshoot the duration, hence the clamp. With duration 10 and start
        // 1, elapsed 2.5 gives t = 0.25 and a fill of 0.75.
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (fillImage) fillImage->SetFillAmount(start + (0 - start) * t);
        co_await engine::NextFrame{};
    }
    // Needed when the loop never ran, as with a zero duration, where the fill would otherwise stay
    // at its starting value.
    if (fillImage) fillImage->SetFillAmount(0);
    gameObject()->SetActive(false);
}

void AdButtonController::DisableBtn() { gameObject()->SetActive(false); }

void AdButtonController::Register(engine::TypeRegistry& r) {
    r.Add<AdButtonController>("AdButtonController")
        .Field("fillImage", &AdButtonController::fillImage)
        .Field("fillDuration", &AdButtonController::fillDuration)
        .Method("DisableBtn", &AdButtonController::DisableBtn);
}

} // namespace game
