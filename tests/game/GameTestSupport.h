/*
 * Gives game tests a shared fixture: its own world, in-memory prefs and the game's fixture
 * project, with helpers that drive scenes and read results by object path. SetUp clears
 * process-wide state such as the prefab cache, the audio catalog and the recorded analytics,
 * because these outlive the fixture's world. A test stores its prefs, sets BeforeStart if it needs
 * extra objects, loads a scene through LoadPlay or Load, then steps time with Run and checks what
 * changed.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/GameModule.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "services/analytics/Analytics.h"

namespace gametest {

constexpr int kMenu = 1;
constexpr int kPlay = 2; // "Cat Main GamePlay"
constexpr float kStep = 1 / 60.f;

// Records what the game core asks of the ad manager.
class FakeAds : public game::Ads_Manager {
public:
    int interstitials = 0, rewarded = 0, third = 0, fourth = 0;
    RewardUserDelegate pendingReward;
    void ShowGenericInterstitialAd() override { ++interstitials; }
    void ShowRewardedVideo(RewardUserDelegate reward) override {
        ++rewarded;
        // Held, not called, so the test decides when the reward is granted by invoking it. A
        // second request replaces the first.
        pendingReward = std::move(reward);
    }
    void ThirdMenuAd() override { ++third; }
    void FourthMenuAd() override { ++fourth; }
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        game::RegisterGameTypes(engine::TypeRegistry::Get());
        engine::Project::Load(CATGAME_TEST_FIXTURES "/game");
        engine::Prefab::ClearCache();
        engine::AudioClip::ResetCatalog();
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        engine::Application::Reset();
        engine::Handheld::ResetVibrationCount();
        services::Analytics::ClearEvents();
        engine::AddEngineSystems(world);
    }
    void TearDown() override {
        engine::Application::Reset();
        engine::AudioClip::ResetCatalog();
        engine::Project::Reset();
    }

    static void Store(const char* key, int v) { engine::Prefs::SetInt(key, v); }
    // An unset key reads as 0, so this cannot tell a missing pref from a stored 0.
    static int Stored(const char* key) { return engine::Prefs::GetInt(key, 0); }

    // A gameplay scene past its set-up, with the stored quest set up ("FirstOpen" 1).
    game::GameManager& LoadPlay(int quest = 0, bool firstOpen = true) {
        Store(game::keys::Quest, quest);
        // False writes nothing: the key keeps what the test stored before, or stays unset.
        if (firstOpen) Store(game::keys::FirstOpen, 1);
        return Load(kPlay);
    }
    // Prefs that objects read at Start must be stored before this call, as the first frame runs
    // inside it.
    game::GameManager& Load(int index) {
        world.LoadSceneNow(index);
        BeforeStart();
        world.Frame(kStep);
        return Gm();
    }
    // Hook between the scene's objects and their Start (ad manager, remote config...).
    std::function<void()> BeforeStart = [] {};

    game::GameManager& Gm() {
        auto* gm = game::GameManager::instance.Get();
        if (!gm) throw std::runtime_error("no game manager");
        return *gm;
    }
    void Run(float seconds) {
        // Rounds to whole frames, since a float quotient can land just below the integer and
        // truncation would lose a frame: 0.5 s gives 30 frames. A span under half a step runs
        // none.
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) world.Frame(kStep);
    }
    engine::GameObject* Obj(const std::string& path) {
        auto* o = world.FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return o;
    }
    bool Shown(const std::string& path) { return Obj(path)->activeSelf(); }
    std::string TextOf(const std::string& path) {
        auto* t = Obj(path)->GetComponent<engine::Text>();
        // The marker makes a comparison fail with a readable value when the object has no Text; a
        // missing object still throws.
        return t ? t->text : "<no text>";
    }
    // The object must carry an Image, as the component is used unchecked.
    float FillOf(const std::string& path) { return Obj(path)->GetComponent<engine::Image>()->fillAmount(); }
    engine::RecordingAudioBackend& Audio() { return *world.GetSystem<engine::AudioSystem>()->Recording(); }
    int OneShots(const std::string& clip) { return Audio().Count(engine::AudioCueKind::PlayOneShot, clip); }
    std::string SceneName() { return world.ActiveScene() ? world.ActiveScene()->name : ""; }

    // Call it from BeforeStart when the scene's objects need to find the ad manager at their
    // Start.
    FakeAds* AddFakeAds() {
        auto* o = world.CreateObject("Ads");
        return o->AddComponent<FakeAds>();
    }
    game::RemoteConfigurationSetting* AddRemote(bool inGameAd = true, float first = 30, float interval = 80) {
        auto* rc = world.CreateObject("Remote")->AddComponent<game::RemoteConfigurationSetting>();
        rc->InGameAd = inGameAd;
        rc->FirstAdInterval = first;
        rc->AdInterval = interval;
        return rc;
    }

    // GoogleTest builds a new fixture object per test, so tests share no world. It is destroyed
    // after TearDown.
    engine::World world;
};

} // namespace gametest
