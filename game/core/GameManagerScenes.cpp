/*
 * Turns button presses and a caught cat into timed sequences. A scene change raises the loading
 * screen first and loads four seconds later through a delayed call, so the screen has time to
 * show. The stored environment number links the mode buttons to the scene picked at load time. A
 * fail sets the flags that stop further credit, then shakes the camera and brings up the fail
 * panel, each on its own delay. The shake takes one of two routes, depending on whether the camera
 * carries a follow rig.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"
#include "services/analytics/Analytics.h"

namespace game {

namespace {
// Target of LoadHome, and the fallback of LoadGamePlay when the stored environment is out of
// range.
constexpr int kMenuBuildIndex = 1;
// Indexed by the stored Env value, so the order must match the mode methods: 0 from HomeMode, 1
// from OfficeMode, 2 from OutdoorMode. A new entry also needs the range check in LoadGamePlay
// widened.
const char* const kGameplayScenes[] = {"Cat Main GamePlay", "Cat Main GamePlay_OfficeEnv",
                                       "Cat Main GamePlay_OutdoorEnv"};
} // namespace

// ---- environment choice ----

void GameManager::HomeMode() { engine::Prefs::SetInt(keys::Env, 0); }

void GameManager::OfficeMode() {
    engine::Prefs::SetInt(keys::Env, 1);
    // Reads back the value just stored, so the event name here is "Select_Mode_1".
    services::Analytics::LogEvent("Select_Mode_" + std::to_string(engine::Prefs::GetInt(keys::Env, 0)));
}

void GameManager::OutdoorMode() {
    engine::Prefs::SetInt(keys::Env, 2);
    services::Analytics::LogEvent("Select_Mode_" + std::to_string(engine::Prefs::GetInt(keys::Env, 0)));
}

// The flag, not the bar's own active state, decides: it starts false, so the first press shows the
// bar and the second hides it.
void GameManager::ToogleEnvBar() {
    Toogle = !Toogle;
    SetShown(EnvBar, Toogle);
}

void GameManager::RandomLoading() {}

// ---- loading screen and scene changes ----

void GameManager::ShowLoadingScreen(bool withCatRun) {
    // Emptied before the panel appears, so a screen shown again does not open with the bar where
    // it last stopped.
    if (fillBar) fillBar->SetFillAmount(0);
    // The cat's run starts once it stands at the left edge; a plain second tween would
    // take over the first before it got there.
    if (withCatRun && CatLoading) engine::DOAnchorPosX(CatLoading.Get(), -450, 0.01f);
    SetShown(LoadingPanel, true);
    // The fill runs 5 s while the load comes after kSceneLoadDelay, 4 s, so the scene changes
    // before the bar's tween has ended.
    if (fillBar) engine::DOFillAmount(fillBar.Get(), 1, 5);
    if (withCatRun && CatLoading) engine::DOAnchorPosX(CatLoading.Get(), 450, 5).SetDelay(0.01f);
}

void GameManager::MenuPlay() {
    engine::Handheld::Vibrate(); // always, whatever the haptics setting
    engine::Prefs::SetInt(keys::FirstPlay, 1);
    SetShown(HomeScreen, false);
    ShowLoadingScreen(true);
    SecondAd();
    // The call is made by name, so renaming LoadGamePlay means changing this string too, and the
    // one in SwitchScene.
    Invoke("LoadGamePlay", kSceneLoadDelay);
}

void GameManager::SwitchScene() {
    // The same call SettingStatus makes when the settings open during play.
    if (granny) granny->SetGrannyState(false);
    Vibrate();
    ShowLoadingScreen(false);
    Invoke("LoadGamePlay", kSceneLoadDelay);
}

void GameManager::Home() {
    Vibrate();
    if (SetingAnim) SetingAnim->gameObject()->SetActive(false);
    ShowLoadingScreen(true);
    Invoke("LoadHome", kSceneLoadDelay);
}

void GameManager::RetryGame() {
    Vibrate();
    if (SetingAnim) SetingAnim->gameObject()->SetActive(false);
    ShowLoadingScreen(true);
    Invoke("LoadThis", kSceneLoadDelay);
}

void GameManager::LoadGamePlay() {
    // Read when the load happens, not when the button was pressed, so a mode stored during the
    // wait still counts.
    int env = engine::Prefs::GetInt(keys::Env, 0);
    if (env < 0 || env > 2) {
        // Only a corrupt store holds this; the menu beats a loading screen that never ends.
        engine::Log::Warning("stored \"Env\" is " + std::to_string(env) + ", not 0-2: loading the menu");
        engine::SceneManager::LoadScene(kMenuBuildIndex);
        return;
    }
    engine::SceneManager::LoadScene(std::string(kGameplayScenes[env]));
}

void GameManager::LoadHome() { engine::SceneManager::LoadScene(kMenuBuildIndex); }

void GameManager::LoadThis() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) {
        engine::Log::Error("GameManager.LoadThis: no active scene to reload");
        return;
    }
    // A negative index cannot be loaded by number, so the reload stops here with the scene's name
    // in the log.
    if (scene->buildIndex < 0) {
        engine::Log::Error("GameManager.LoadThis: scene \"" + scene->name + "\" is not in the build list");
        return;
    }
    engine::SceneManager::LoadScene(scene->buildIndex);
}

// ---- other buttons ----

void GameManager::PlayGame() {
    // Starts play within the scene already loaded; unlike MenuPlay, no loading screen or delayed
    // load follows.
    SetShown(HomeScreen, false);
    SetShown(PlayerControlls, true);
}

void GameManager::QuitGame() { engine::Application::Quit(); }

void GameManager::OpenURL(const std::string& url) {
    Vibrate();
    engine::Application::OpenURL(url);
}

void GameManager::MoreGames() {
    Vibrate();
    auto& rc = RemoteConfigurationSetting::instance;
    if (rc && !rc->MoreLink.empty()) engine::Application::OpenURL(rc->MoreLink);
}

// ---- fail ----

void GameManager::FailGame() {
    SetShown(PlayerControlls, false);
    engine::Prefs::SetInt(keys::FirstPlayGame, 1);
    Vibrate();
    // A caught cat earns nothing more in this scene: no running or restarted countdown,
    // no deed.
    survival = false;
    // AddTargetAchived, StartCalCulateSurvival and SuccessSurvival return at once while this is
    // set. It is set before the delayed steps, so nothing is credited in the 3 s until the panel
    // shows.
    failed_ = true;
    Invoke("ShakeCamera", 1);
    Invoke("ShowFailPanel", 3);
}

void GameManager::ShakeCamera() {
    SetShown(HitPanel, true);
    if (engine::Camera* cam = engine::Camera::main()) {
        // Without a rig the camera's own transform can be shaken directly.
        if (cam->GetComponent<engine::FollowCamera>()) {
            ShakeCameraRig(cam);
        } else {
            engine::DOShakePosition(cam->transform(), 0.25f, 3, 10, 90, false, true);
            engine::DOShakeRotation(cam->transform(), 0.25f, 90, 10, 90, true);
        }
    }
    if (PlayerDetection::instance) PlayerDetection::instance->DieCat();
}

void GameManager::ShakeCameraRig(engine::Camera* cam) {
    // The rig rewrites the camera pose every LateUpdate, so the shake goes through its
    // offsets: a stand-in transform is shaken and copied across while it runs.
    auto* proxyObj = engine::World::Require().CreateObject("CameraShake", cam->transform());
    engine::Ref<engine::GameObject> proxy(proxyObj);
    engine::Ref<engine::FollowCamera> rig(cam->GetComponent<engine::FollowCamera>());
    auto copy = [proxy, rig] {
        if (!proxy || !rig) return;
        rig->shakePosition = proxy->transform()->localPosition();
        rig->shakeRotation = proxy->transform()->localEulerAngles();
    };
    auto finish = [proxy, rig] {
        if (rig) {
            rig->shakePosition = glm::vec3(0.0f);
            rig->shakeRotation = glm::vec3(0.0f);
        }
        if (proxy) engine::Destroy(proxy.Get());
    };
    engine::DOShakePosition(proxyObj->transform(), 0.25f, 3, 10, 90, false, true).OnUpdate(copy);
    // Both tweens last 0.25 s and share the copy step; the clean-up hangs on this one alone so
    // that it is done once.
    engine::DOShakeRotation(proxyObj->transform(), 0.25f, 90, 10, 90, true).OnUpdate(copy).OnComplete(finish);
}

void GameManager::ShowFailPanel() { SetShown(FailPanel, true); }

} // namespace game
