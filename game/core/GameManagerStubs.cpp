/*
 * Gives the manager's methods bodies that do nothing, so calls and scene hooks resolve without any
 * effect. The one exception is the wake-up step, which publishes the object through the shared
 * static reference defined here. With these bodies no delayed call is scheduled, no preference is
 * read or written, and fields keep the values they were given by their defaults or by scene data.
 */
#include "game/core/GameManager.h"

// Placeholder bodies so scenes can be wired before the behaviour lands.
namespace game {

// Storage for the static declared in the class; a program needs exactly one such definition.
engine::Ref<GameManager> GameManager::instance;

void GameManager::InvokeCalling() {}
void GameManager::ShowInterMsg() {}
void GameManager::ShowInterstitialMsg() {}
void GameManager::ShowRewardedCoins() {}
void GameManager::AddGems() {}
void GameManager::ShowCompleteInterstitial() {}
void GameManager::ShowInterPause() {}
void GameManager::FirstAd() {}
void GameManager::SecondAd() {}
void GameManager::RandomLoading() {}
void GameManager::ToogleEnvBar() {}
void GameManager::HomeMode() {}
void GameManager::OfficeMode() {}
void GameManager::OutdoorMode() {}
void GameManager::MenuPlay() {}
void GameManager::SwitchScene() {}
void GameManager::Home() {}
void GameManager::RetryGame() {}
void GameManager::LoadGamePlay() {}
void GameManager::LoadHome() {}
void GameManager::LoadThis() {}
void GameManager::PlayGame() {}
void GameManager::QuitGame() {}
// Parameter names are commented out here and below, which avoids unused-parameter warnings while
// still showing what each argument is.
void GameManager::OpenURL(const std::string& /*url*/) {}
void GameManager::MoreGames() {}
void GameManager::FailGame() {}
void GameManager::ShakeCamera() {}
void GameManager::ShowFailPanel() {}
void GameManager::SetQuest(int /*quest*/) {}
void GameManager::EnableLevel(int /*lvl*/) {}
void GameManager::AddTargetAchived() {}
void GameManager::AddQuestTarget() {}
void GameManager::SuccessSurvival() {}
void GameManager::StartCalCulateSurvival() {}
void GameManager::QuestComplete() {}
void GameManager::DisableLevlUp() {}
void GameManager::NewQuest() {}
void GameManager::DisableQuest() {}
void GameManager::AddCoins(int /*coin*/) {}
void GameManager::AddKeys(int /*key*/) {}
void GameManager::UpdateCoins() {}
void GameManager::UpdateKeys() {}
void GameManager::ShowGemsParticles() {}
void GameManager::DisableGemParticle() {}
void GameManager::ShowKeyParticles() {}
void GameManager::DisableKeyParticle() {}
void GameManager::PlayBtnSound(const std::string& /*clip*/) {}
void GameManager::PlayPopSound() {}
void GameManager::Vibrate() {}
void GameManager::SetVibration(bool /*en*/) {}
void GameManager::SettingStatus(bool /*en*/) {}
void GameManager::DisableSetting() {}
void GameManager::FootStepsSound() {}
void GameManager::DisableSteps() {}
void GameManager::AngryFemaleSound() {}
void GameManager::PunchSound() {}
void GameManager::PlayCatVocal() {}
void GameManager::CatVocalSound() {}
void GameManager::CAtJumpSound() {}
void GameManager::ItemDropSound() {}
void GameManager::CatPunchSound() {}
void GameManager::CatDieSound() {}
void GameManager::ItemGrabSound() {}
void GameManager::ShowLoadingScreen(bool) {}
// The last manager to wake wins: if A wakes and then B, instance refers to B.
void GameManager::Awake() { instance = this; }
void GameManager::Start() {}
// Nothing advances per frame with this body, so SurvivalTime stays as it is.
void GameManager::Update() {}
void GameManager::OnDestroy() {}

} // namespace game
