/*
 * Sets up a scene from saved prefs and runs the survival countdown. Start splits on isgamePlay: a
 * gameplay scene picks its level folder, shows the controls and sets the stored quest, while a
 * menu scene checks the network and opens the other modes. Update then drives only the countdown
 * and calls SuccessSurvival when it ends. Other components reach the manager through the static
 * instance, which Awake sets and OnDestroy clears. Register publishes the names used by scene data
 * and delayed calls.
 */
#include "game/core/GameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/PrefKeys.h"
#include "game/core/Tutorial.h"
#include "game/world/Granny.h"

namespace game {

// Null until an Awake has run and again after the current manager is destroyed, so readers such as
// CharacterSelection test their copy before use.
engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    // During a scene change the next manager may wake before the old one is destroyed; clearing
    // without this test would then wipe the new manager's entry.
    if (instance.Get() == this) instance = nullptr;
}

// Every pref is read with a default of 0, so a fresh install gets LevelsHome, no InvokeCalling, no
// SetQuest, and mode buttons left as the scene has them.
void GameManager::Start() {
    mediation = engine::FindObjectOfType<Ads_Manager>();
    remoteConfig = engine::FindObjectOfType<RemoteConfigurationSetting>();
    RefreshVibrationToggle();

    if (isgamePlay) {
        // A missing value reads as 0 and gives LevelsHome. The values 0 to 2 override the folder
        // set in the scene, and the name is settled before InvokeCalling and SetQuest are called
        // below.
        switch (engine::Prefs::GetInt(keys::Env, 0)) {
            case 0: LevelHolderName = "LevelsHome"; break;
            case 1: LevelHolderName = "LevelsOffice"; break;
            case 2: LevelHolderName = "LevelsOutdoor"; break;
            default: break; // a corrupt value keeps the scene's folder
        }
        // Entering gameplay counts the tutorial as done. With the flag at 1, a later StartPlay
        // returns at once and leaves the panels as the next two lines set them.
        engine::Prefs::SetInt(keys::GameTut, 1);
        SetShown(Tutorial, false);
        SetShown(PlayerControlls, true);
        // Delayed by 5 seconds and looked up by its string, so the method must stay registered
        // under exactly that name.
        Invoke("CatVocalSound", 5);
        if (engine::Prefs::GetInt(keys::StartCut, 0) == 1) InvokeCalling();
        UpdateCoins();
        UpdateKeys();
        // On a first run the onboarding sets the quest up at its end.
        if (engine::Prefs::GetInt(keys::FirstOpen, 0) == 1) SetQuest(engine::Prefs::GetInt(keys::Quest, 0));
        // Ends the gameplay path, so the network panel and mode buttons below are touched only in
        // a menu scene.
        return;
    }

    // Only turns the panel on: with a connection it keeps the state the scene gave it.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        SetShown(NetworkPanel, true);
    // Office and outdoor open once quests 0 to 3 are done.
    if (engine::Prefs::GetInt(keys::Quest, 0) > 3) {
        // Locks and play buttons change together. Quest 3 still leaves them alone and 4 is the
        // first value that opens them; nothing here closes them again, so the locked look comes
        // from the scene itself.
        SetShown(ModeLock1, false);
        SetShown(ModeLock2, false);
        SetShown(ModePlayBtn1, true);
        SetShown(ModePlauBtn2, true);
    }
    UpdateCoins();
    UpdateKeys();
}

// A one-time handover from the tutorial to the controls: the saved flag makes a second call, even
// in a later run, do nothing.
void GameManager::StartPlay() {
    if (engine::Prefs::GetInt(keys::GameTut, 0) == 1) return;
    engine::Prefs::SetInt(keys::GameTut, 1);
    SetShown(Tutorial, false);
    SetShown(PlayerControlls, true);
}

// Keeps a fixed order of subtract, repair, draw and finish, so the last frame writes 00:00 before
// SuccessSurvival is called.
void GameManager::Update() {
    if (!isgamePlay || !survival) return;
    SurvivalTime -= engine::Time::deltaTime();
    // A NaN would fail the <= 0 test on every frame and the countdown would never end; set to 0,
    // it finishes in this same frame. Infinity is handled the same way.
    if (!std::isfinite(SurvivalTime)) SurvivalTime = 0;
    // "00:20" .. "00:00": whole seconds as four digits with a colon in the middle.
    long whole = std::lround(std::max(0.0f, SurvivalTime));
    char digits[16];
    // The clamps to 0 and 9999 keep the text at exactly four digits, which the split below relies
    // on: 20.4 rounds to 20, becomes "0020" and is shown as 00:20.
    std::snprintf(digits, sizeof digits, "%04ld", std::min(whole, 9999L));
    // The seconds are not turned into minutes: 125 becomes "0125" and reads 01:25.
    SetText(SurvivalTxt, std::string(digits, 2) + ":" + std::string(digits + 2, 2));
    // Tests the unrounded time: at 0.4 the label already reads 00:00, but the countdown runs on
    // until the value reaches 0.
    if (SurvivalTime <= 0) {
        // Cleared before the call, so SuccessSurvival runs once per countdown and a new countdown
        // started inside it would not be switched off here.
        survival = false;
        SuccessSurvival();
    }
}

// An unassigned label is skipped, so a scene may leave out SurvivalTxt and the countdown still
// runs to its end.
void GameManager::SetText(engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

// The same tolerance for objects: a menu scene needs no PlayerControlls and a gameplay scene no
// ModeLock1.
void GameManager::SetShown(engine::Ref<engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void GameManager::Register(engine::TypeRegistry& r) {
    // These strings are a contract with scene data and with calls by name such as Invoke, so
    // spellings like ModePlauBtn2 or TargetAchived have to stay as they are wherever something
    // refers to them. Start overwrites mediation and remoteConfig whatever the data sets.
    r.Add<GameManager>("GameManager")
        .Field("mediation", &GameManager::mediation)
        .Field("remoteConfig", &GameManager::remoteConfig)
        .Field("AdInterval", &GameManager::AdInterval)
        .Field("isgamePlay", &GameManager::isgamePlay)
        .Field("granny", &GameManager::granny)
        .Field("SpecialEffect", &GameManager::SpecialEffect)
        .Field("grannyAnim", &GameManager::grannyAnim)
        .Field("fireEffect", &GameManager::fireEffect)
        .Field("BeeParticles", &GameManager::BeeParticles)
        .Field("BeeSounds", &GameManager::BeeSounds)
        .Field("electricEffect", &GameManager::electricEffect)
        .Field("EnvVideoPickups", &GameManager::EnvVideoPickups)
        .Field("HomeScreen", &GameManager::HomeScreen)
        .Field("PlayerControlls", &GameManager::PlayerControlls)
        .Field("Tutorial", &GameManager::Tutorial)
        .Field("NetworkPanel", &GameManager::NetworkPanel)
        .Field("ModeLock1", &GameManager::ModeLock1)
        .Field("ModeLock2", &GameManager::ModeLock2)
        .Field("ModePlayBtn1", &GameManager::ModePlayBtn1)
        .Field("ModePlauBtn2", &GameManager::ModePlauBtn2)
        .Field("EnvBar", &GameManager::EnvBar)
        .Field("Toogle", &GameManager::Toogle)
        .Field("LoadingPanel", &GameManager::LoadingPanel)
        .Field("fillBar", &GameManager::fillBar)
        .Field("CatLoading", &GameManager::CatLoading)
        .Field("intyerMsg", &GameManager::intyerMsg)
        .Field("FailPanel", &GameManager::FailPanel)
        .Field("HitPanel", &GameManager::HitPanel)
        .Field("LevelHolderName", &GameManager::LevelHolderName)
        .Field("HolderName", &GameManager::HolderName)
        .Field("TargetAchived", &GameManager::TargetAchived)
        .Field("TotalTargets", &GameManager::TotalTargets)
        .Field("LevelTxt", &GameManager::LevelTxt)
        .Field("LevelFillBar", &GameManager::LevelFillBar)
        .Field("MissionStatement", &GameManager::MissionStatement)
        .Field("TargetsTxt", &GameManager::TargetsTxt)
        .Field("achivedIcon", &GameManager::achivedIcon)
        .Field("LevelUp", &GameManager::LevelUp)
        .Field("QuestUnlocked", &GameManager::QuestUnlocked)
        .Field("tutorialShow", &GameManager::tutorialShow)
        .Field("StageHolder", &GameManager::StageHolder)
        .Field("level", &GameManager::level)
        .Field("SurvivalTime", &GameManager::SurvivalTime)
        .Field("SurvivalTxt", &GameManager::SurvivalTxt)
        .Field("SurvivalFillBar", &GameManager::SurvivalFillBar)
        .Field("survival", &GameManager::survival)
        .Field("coins", &GameManager::coins)
        .Field("Keys", &GameManager::Keys)
        .Field("CoinsCounter", &GameManager::CoinsCounter)
        .Field("KeysCounter", &GameManager::KeysCounter)
        .Field("GemsParticles", &GameManager::GemsParticles)
        .Field("KeyParticle", &GameManager::KeyParticle)
        .Field("BtnAudioSource", &GameManager::BtnAudioSource)
        .Field("FootStepsAudioSource", &GameManager::FootStepsAudioSource)
        .Field("ItemAudioSource", &GameManager::ItemAudioSource)
        .Field("ItenGrab", &GameManager::ItenGrab)
        .Field("SetingAnim", &GameManager::SetingAnim)
        .Field("VibrationToggle", &GameManager::VibrationToggle)
        .Field("BtnSound", &GameManager::BtnSound)
        .Field("catVocal", &GameManager::catVocal)
        .Field("catJump", &GameManager::catJump)
        .Field("ItemDrop", &GameManager::ItemDrop)
        .Field("CatPunch", &GameManager::CatPunch)
        .Field("CatDie", &GameManager::CatDie)
        .Field("gemSound", &GameManager::gemSound)
        .Field("keySound", &GameManager::keySound)
        .Field("punchSound", &GameManager::punchSound)
        .Method("InvokeCalling", &GameManager::InvokeCalling)
        .Method("ShowInterMsg", &GameManager::ShowInterMsg)
        .Method("ShowInterstitialMsg", &GameManager::ShowInterstitialMsg)
        .Method("ShowRewardedCoins", &GameManager::ShowRewardedCoins)
        .Method("AddGems", &GameManager::AddGems)
        .Method("ShowCompleteInterstitial", &GameManager::ShowCompleteInterstitial)
        .Method("ShowInterPause", &GameManager::ShowInterPause)
        .Method("FirstAd", &GameManager::FirstAd)
        .Method("SecondAd", &GameManager::SecondAd)
        .Method("RandomLoading", &GameManager::RandomLoading)
        .Method("ToogleEnvBar", &GameManager::ToogleEnvBar)
        .Method("HomeMode", &GameManager::HomeMode)
        .Method("OfficeMode", &GameManager::OfficeMode)
        .Method("OutdoorMode", &GameManager::OutdoorMode)
        .Method("MenuPlay", &GameManager::MenuPlay)
        .Method("SwitchScene", &GameManager::SwitchScene)
        .Method("Home", &GameManager::Home)
        .Method("RetryGame", &GameManager::RetryGame)
        .Method("LoadGamePlay", &GameManager::LoadGamePlay)
        .Method("LoadHome", &GameManager::LoadHome)
        .Method("LoadThis", &GameManager::LoadThis)
        .Method("PlayGame", &GameManager::PlayGame)
        .Method("QuitGame", &GameManager::QuitGame)
        .Method("OpenURL", &GameManager::OpenURL)
        .Method("MoreGames", &GameManager::MoreGames)
        .Method("FailGame", &GameManager::FailGame)
        .Method("ShakeCamera", &GameManager::ShakeCamera)
        .Method("ShowFailPanel", &GameManager::ShowFailPanel)
        .Method("SetQuest", &GameManager::SetQuest)
        .Method("EnableLevel", &GameManager::EnableLevel)
        .Method("AddTargetAchived", &GameManager::AddTargetAchived)
        .Method("AddQuestTarget", &GameManager::AddQuestTarget)
        .Method("SuccessSurvival", &GameManager::SuccessSurvival)
        .Method("StartCalCulateSurvival", &GameManager::StartCalCulateSurvival)
        .Method("QuestComplete", &GameManager::QuestComplete)
        .Method("DisableLevlUp", &GameManager::DisableLevlUp)
        .Method("NewQuest", &GameManager::NewQuest)
        .Method("DisableQuest", &GameManager::DisableQuest)
        .Method("StartPlay", &GameManager::StartPlay)
        .Method("ShowSpecialPanel", &GameManager::ShowSpecialPanel)
        .Method("ShowSpecialSkill", &GameManager::ShowSpecialSkill)
        .Method("GrantReward", &GameManager::GrantReward)
        .Method("ResetAllEffects", &GameManager::ResetAllEffects)
        .Method("EndFireEffect", &GameManager::EndFireEffect)
        .Method("EndBeesEffect", &GameManager::EndBeesEffect)
        .Method("EndElectricEffect", &GameManager::EndElectricEffect)
        .Method("AddCoins", &GameManager::AddCoins)
        .Method("AddKeys", &GameManager::AddKeys)
        .Method("UpdateCoins", &GameManager::UpdateCoins)
        .Method("UpdateKeys", &GameManager::UpdateKeys)
        .Method("ShowGemsParticles", &GameManager::ShowGemsParticles)
        .Method("DisableGemParticle", &GameManager::DisableGemParticle)
        .Method("ShowKeyParticles", &GameManager::ShowKeyParticles)
        .Method("DisableKeyParticle", &GameManager::DisableKeyParticle)
        .Method("PlayBtnSound", &GameManager::PlayBtnSound)
        .Method("PlayPopSound", &GameManager::PlayPopSound)
        .Method("Vibrate", &GameManager::Vibrate)
        .Method("SetVibration", &GameManager::SetVibration)
        .Method("SettingStatus", &GameManager::SettingStatus)
        .Method("DisableSetting", &GameManager::DisableSetting)
        .Method("FootStepsSound", &GameManager::FootStepsSound)
        .Method("DisableSteps", &GameManager::DisableSteps)
        .Method("AngryFemaleSound", &GameManager::AngryFemaleSound)
        .Method("PunchSound", &GameManager::PunchSound)
        .Method("PlayCatVocal", &GameManager::PlayCatVocal)
        .Method("CatVocalSound", &GameManager::CatVocalSound)
        .Method("CAtJumpSound", &GameManager::CAtJumpSound)
        .Method("ItemDropSound", &GameManager::ItemDropSound)
        .Method("CatPunchSound", &GameManager::CatPunchSound)
        .Method("CatDieSound", &GameManager::CatDieSound)
        .Method("ItemGrabSound", &GameManager::ItemGrabSound)
        .Field("catMat", &GameManager::catMat)
        .Field("SelectedTex", &GameManager::SelectedTex)
        .Field("CatTex", &GameManager::CatTex)
        .Field("SkinsFlare", &GameManager::SkinsFlare)
        .Field("changeskinBtn", &GameManager::changeskinBtn)
        .Method("SelectSkin", &GameManager::SelectSkin)
        .Method("ChangeSkin", &GameManager::ChangeSkin);
}

} // namespace game
