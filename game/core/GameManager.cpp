#include "game/core/GameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/PrefKeys.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void GameManager::Start() {
    mediation = engine::FindObjectOfType<Ads_Manager>();
    remoteConfig = engine::FindObjectOfType<RemoteConfigurationSetting>();
    RefreshVibrationToggle();

    if (isgamePlay) {
        switch (engine::Prefs::GetInt(keys::Env, 0)) {
            case 0: LevelHolderName = "LevelsHome"; break;
            case 1: LevelHolderName = "LevelsOffice"; break;
            case 2: LevelHolderName = "LevelsOutdoor"; break;
            default: break; // a corrupt value keeps the scene's folder
        }
        engine::Prefs::SetInt(keys::GameTut, 1);
        SetShown(Tutorial, false);
        SetShown(PlayerControlls, true);
        Invoke("CatVocalSound", 5);
        if (engine::Prefs::GetInt(keys::StartCut, 0) == 1) InvokeCalling();
        UpdateCoins();
        UpdateKeys();
        // On a first run the onboarding sets the quest up at its end.
        if (engine::Prefs::GetInt(keys::FirstOpen, 0) == 1) SetQuest(engine::Prefs::GetInt(keys::Quest, 0));
        return;
    }

    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        SetShown(NetworkPanel, true);
    // Office and outdoor open once quests 0 to 3 are done.
    if (engine::Prefs::GetInt(keys::Quest, 0) > 3) {
        SetShown(ModeLock1, false);
        SetShown(ModeLock2, false);
        SetShown(ModePlayBtn1, true);
        SetShown(ModePlauBtn2, true);
    }
    UpdateCoins();
    UpdateKeys();
}

void GameManager::StartPlay() {
    if (engine::Prefs::GetInt(keys::GameTut, 0) == 1) return;
    engine::Prefs::SetInt(keys::GameTut, 1);
    SetShown(Tutorial, false);
    SetShown(PlayerControlls, true);
}

void GameManager::Update() {
    if (!isgamePlay || !survival) return;
    SurvivalTime -= engine::Time::deltaTime();
    if (!std::isfinite(SurvivalTime)) SurvivalTime = 0;
    // "00:20" .. "00:00": whole seconds as four digits with a colon in the middle.
    long whole = std::lround(std::max(0.0f, SurvivalTime));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04ld", std::min(whole, 9999L));
    SetText(SurvivalTxt, std::string(digits, 2) + ":" + std::string(digits + 2, 2));
    if (SurvivalTime <= 0) {
        survival = false;
        SuccessSurvival();
    }
}

void GameManager::SetText(engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

void GameManager::SetShown(engine::Ref<engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

} // namespace game
