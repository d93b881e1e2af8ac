#include <cmath>

#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"

// The in-game ad-coming message: idle until armed, armed while a ShowInterMsg is pending,
// shown until one of its buttons is used. Only the interstitial button and a quest
// completion arm it again.
namespace game {

void GameManager::InvokeCalling() {
    if (engine::Prefs::GetInt(keys::StartCut, 0) == 0) engine::Prefs::SetInt(keys::StartCut, 1);
    if (!remoteConfig) return;
    // A remote value that is not a number would fire the message at once, every time.
    if (std::isfinite(remoteConfig->AdInterval)) AdInterval = remoteConfig->AdInterval;
    Invoke("ShowInterMsg", remoteConfig->FirstAdInterval);
}

void GameManager::ShowInterMsg() {
    if (!remoteConfig || !remoteConfig->InGameAd) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    CancelInvoke("ShowInterMsg");
    SetShown(intyerMsg, true);
}

void GameManager::ShowInterstitialMsg() {
    CancelInvoke("ShowInterMsg");
    SetShown(intyerMsg, false);
    Invoke("ShowInterMsg", AdInterval);
    if (mediation) mediation->ShowGenericInterstitialAd();
}

void GameManager::ShowRewardedCoins() {
    if (!mediation) return;
    SetShown(intyerMsg, false);
    // The reward may come after this scene is gone; the coins then wait for no one.
    engine::Ref<GameManager> self(this);
    mediation->ShowRewardedVideo([self] {
        if (self) self->AddGems();
    });
}

void GameManager::AddGems() { AddCoins(100); }

void GameManager::ShowCompleteInterstitial() {
    CancelInvoke("ShowInterMsg");
    Invoke("ShowInterMsg", AdInterval);
    if (mediation) mediation->ShowGenericInterstitialAd();
}

void GameManager::ShowInterPause() {
    if (mediation) mediation->ShowGenericInterstitialAd();
}

void GameManager::FirstAd() {
    if (Ads_Manager::instance) Ads_Manager::instance->ThirdMenuAd();
}

void GameManager::SecondAd() {
    if (Ads_Manager::instance) Ads_Manager::instance->FourthMenuAd();
}

} // namespace game
