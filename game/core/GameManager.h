#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

class Ads_Manager;
class RemoteConfigurationSetting;
class Granny;
class Tutorial;
class SpecialEffect;
}
namespace engine {
class Camera;
}
namespace game {

// The per-scene controller: start-up, scenes and the loading screen, fail/retry/home,
// the ad-coming message, quests and the survival countdown, coins and keys, sounds,
// haptics and settings. One per menu and gameplay scene.
class GameManager : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    static engine::Ref<GameManager> instance;

    // ---- start-up, scenes, modes, loading (GameManager.cpp, GameManagerScenes.cpp) ----
    engine::Ref<Ads_Manager> mediation;
    engine::Ref<RemoteConfigurationSetting> remoteConfig;
    float AdInterval = 80;
    bool isgamePlay = false;
    engine::Ref<Granny> granny;
    // The level's skill pick-ups; hidden while the granny chases.
    engine::Ref<engine::GameObject> EnvVideoPickups;
    engine::Ref<engine::GameObject> HomeScreen;
    engine::Ref<engine::GameObject> PlayerControlls;
    engine::Ref<engine::GameObject> Tutorial;
    engine::Ref<engine::GameObject> NetworkPanel;
    engine::Ref<engine::GameObject> ModeLock1;
    engine::Ref<engine::GameObject> ModeLock2;
    engine::Ref<engine::GameObject> ModePlayBtn1;
    engine::Ref<engine::GameObject> ModePlauBtn2;
    engine::Ref<engine::GameObject> EnvBar;
    bool Toogle = false;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::RectTransform> CatLoading;
    engine::Ref<engine::GameObject> intyerMsg;
    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> HitPanel;
    std::string LevelHolderName = "LevelsHome";
    std::string HolderName = "GenerateLevels";

    // ---- quests and survival (GameManagerQuests.cpp) ----
    float TargetAchived = 0;
    float TotalTargets = 0;
    engine::Ref<engine::Text> LevelTxt;
    engine::Ref<engine::Image> LevelFillBar;
    engine::Ref<engine::Text> MissionStatement;
    engine::Ref<engine::Text> TargetsTxt;
    engine::Ref<engine::GameObject> achivedIcon;
    engine::Ref<engine::GameObject> LevelUp;
    engine::Ref<engine::GameObject> QuestUnlocked;
    engine::Ref<game::Tutorial> tutorialShow;
    engine::Ref<engine::Transform> StageHolder;
    engine::Ref<engine::Transform> level;
    float SurvivalTime = 0;
    engine::Ref<engine::Text> SurvivalTxt;
    engine::Ref<engine::Image> SurvivalFillBar;
    bool survival = false;

    // ---- special skills: the offer panel and the effects on the granny (GameManagerSkills.cpp) ----
    engine::Ref<engine::GameObject> SpecialEffect;
    engine::Ref<engine::Animator> grannyAnim;
    engine::Ref<engine::GameObject> fireEffect;
    engine::Ref<engine::GameObject> BeeParticles;
    engine::Ref<engine::GameObject> BeeSounds;
    engine::Ref<engine::GameObject> electricEffect;

    // ---- coins, keys, sounds, haptics, settings (GameManagerWallet.cpp, GameManagerSounds.cpp) ----
    int coins = 0;
    int Keys = 0;
    std::vector<engine::Ref<engine::Text>> CoinsCounter;
    engine::Ref<engine::Text> KeysCounter;
    engine::Ref<engine::GameObject> GemsParticles;
    engine::Ref<engine::GameObject> KeyParticle;
    engine::Ref<engine::AudioSource> BtnAudioSource;
    engine::Ref<engine::AudioSource> FootStepsAudioSource;
    engine::Ref<engine::AudioSource> ItemAudioSource;
    // Clip names.
    std::string BtnSound, catVocal, catJump, ItemDrop, CatPunch, CatDie, gemSound, keySound, punchSound;
    std::vector<std::string> ItenGrab;
    engine::Ref<engine::Animator> SetingAnim;
    // The settings panel's haptics switch; shows the stored setting whenever the panel opens.
    engine::Ref<engine::Toggle> VibrationToggle;

    // ---- menu skin changer (GameManagerSkins.cpp) ----
    std::string catMat; // shared material name
    int SelectedTex = 0;
    std::vector<std::string> CatTex; // texture names
    std::vector<engine::Ref<engine::GameObject>> SkinsFlare;
    engine::Ref<engine::GameObject> changeskinBtn;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up, scenes, modes, loading screen, fail.
    void InvokeCalling();
    void ShowInterMsg();
    void ShowInterstitialMsg();
    void ShowRewardedCoins();
    void AddGems();
    void ShowCompleteInterstitial();
    void ShowInterPause();
    void FirstAd();
    void SecondAd();
    void RandomLoading();
    void ToogleEnvBar();
    void HomeMode();
    void OfficeMode();
    void OutdoorMode();
    void MenuPlay();
    void SwitchScene();
    void Home();
    void RetryGame();
    void LoadGamePlay();
    void LoadHome();
    void LoadThis();
    void PlayGame();
    void QuitGame();
    void OpenURL(const std::string& url);
    void MoreGames();
    void FailGame();
    void ShakeCamera();
    void ShowFailPanel();

    // Quests and survival.
    void SetQuest(int quest);
    void EnableLevel(int lvl);
    void AddTargetAchived();
    void AddQuestTarget();
    void SuccessSurvival();
    void StartCalCulateSurvival();
    void QuestComplete();
    void DisableLevlUp();
    void NewQuest();
    void DisableQuest();

    // The tutorial object's button.
    void StartPlay();

    // Special skills.
    void ShowSpecialPanel();
    void ShowSpecialSkill(int skill);
    void GrantReward(int skill);
    void ResetAllEffects();
    // Each effect's own end; the granny turns on the cat once none is left.
    void EndFireEffect();
    void EndBeesEffect();
    void EndElectricEffect();

    // Coins, keys, sounds, haptics, settings.
    void AddCoins(int coin);
    void AddKeys(int key);
    void UpdateCoins();
    void UpdateKeys();
    void ShowGemsParticles();
    void DisableGemParticle();
    void ShowKeyParticles();
    void DisableKeyParticle();
    void PlayBtnSound(const std::string& clip);
    void PlayPopSound();
    void Vibrate();
    void SetVibration(bool en);
    void SettingStatus(bool en);
    void DisableSetting();
    void FootStepsSound();
    void DisableSteps();
    void AngryFemaleSound();
    void PunchSound();
    void PlayCatVocal();
    void CatVocalSound();
    void CAtJumpSound();
    void ItemDropSound();
    void CatPunchSound();
    void CatDieSound();
    void ItemGrabSound();

    // Menu skin changer.
    void SelectSkin(int i);
    void ChangeSkin();

    // The quest last set up here (-1 before any set-up).
    int CurrentQuest() const { return currentQuest_; }
    // True once the cat was caught in this scene: nothing credits the player any more.
    bool HasFailed() const { return failed_; }

    static constexpr int kQuestCount = 10;
    static constexpr int kFreePlayQuest = 9;
    static constexpr float kSurvivalSeconds = 20;
    static constexpr float kSceneLoadDelay = 4;

private:
    void ShowLoadingScreen(bool withCatRun);
    void RefreshVibrationToggle();
    void SetText(engine::Ref<engine::Text>& t, const std::string& value);
    static void SetShown(engine::Ref<engine::GameObject>& obj, bool on);
    void ShakeCameraRig(engine::Camera* cam);
    game::SpecialEffect* OfferPanel() const;
    void EffectEnded();

    int currentQuest_ = -1;
    bool failed_ = false;
    // The advance of the current quest is already stored (done at the moment the target is reached).
    bool questAdvanceStored_ = false;
};

} // namespace game
