/*
 * Checks the menu and gameplay scenes as wholes: mode choice, scene changes behind the loading
 * screen, the catch sequence and outgoing links. Tests call the game manager's methods directly
 * and then look at panels, stored keys, recorded calls and the active scene. The stored
 * environment ties many of them together: 0 to 2 pick the home, office or outdoor scene and
 * content, and other values need a fallback. Delays are checked from both sides, for example 3.9 s
 * and 4.1 s for a scene load.
 */
#include "GameTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Canvas.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"

using namespace gametest;
namespace keys = game::keys;
using engine::Handheld;

namespace {
class ScenesTest : public GameTest {
protected:
    // Names in the order they were logged, so a comparison also catches an extra, missing or
    // swapped event.
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (auto& e : services::Analytics::Events()) out.push_back(e.name);
        return out;
    }
};
} // namespace

TEST_F(ScenesTest, ModesStoreTheEnvironmentAndLogTheirEvent) {
    auto& gm = Load(kMenu);
    gm.OfficeMode();
    EXPECT_EQ(Stored(keys::Env), 1);
    gm.OutdoorMode();
    EXPECT_EQ(Stored(keys::Env), 2);
    gm.HomeMode();
    EXPECT_EQ(Stored(keys::Env), 0);
    // Three modes were chosen but two events are expected: going back to home logs nothing.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Select_Mode_1", "Select_Mode_2"}));
    EXPECT_TRUE(services::Analytics::Events()[0].params.empty());

    gm.ToogleEnvBar();
    EXPECT_TRUE(Shown("Canvas/Modes"));
    gm.ToogleEnvBar();
    EXPECT_FALSE(Shown("Canvas/Modes"));
}

TEST_F(ScenesTest, MenuOpensOfficeAndOutdoorAfterQuestThreeAndWarnsOffline) {
    // The pair sits on both sides of the limit: 3 still locks the two modes, 4 opens them. The
    // menu is loaded again in each round because the locks are checked as they stand after a fresh
    // start.
    for (int quest : {3, 4}) {
        SCOPED_TRACE(quest);
        Store(keys::Quest, quest);
        Load(kMenu);
        bool open = quest > 3;
        EXPECT_EQ(Shown("Canvas/Modes/Lock1"), !open);
        EXPECT_EQ(Shown("Canvas/Modes/Lock2"), !open);
        EXPECT_EQ(Shown("Canvas/Modes/Play1"), open);
        EXPECT_EQ(Shown("Canvas/Modes/Play2"), open);
        EXPECT_FALSE(Shown("Canvas/NetworkPanel"));
    }
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Load(kMenu);
    EXPECT_TRUE(Shown("Canvas/NetworkPanel"));
}

TEST_F(ScenesTest, GameplayStartStoresGameTutHidesTheTutorialObjectAndShowsControls) {
    Store(keys::GameTut, 0);
    Store(keys::CatCoins, 12);
    Store(keys::Env, 2);
    auto& gm = LoadPlay(1);
    EXPECT_EQ(Stored(keys::GameTut), 1);
    EXPECT_FALSE(Shown("Canvas/TutorialObject"));
    EXPECT_TRUE(Shown("Canvas/Controls"));
    EXPECT_EQ(TextOf("Canvas/Coins"), "12");
    EXPECT_EQ(gm.LevelHolderName, "LevelsOutdoor");

    Store(keys::Env, 7); // corrupt: the folder of the scene data stays
    EXPECT_EQ(LoadPlay(1).LevelHolderName, "LevelsHome");
}

TEST_F(ScenesTest, MenuPlayLoadsTheChosenEnvironmentFourSecondsLater) {
    struct Case {
        int env;
        const char* scene;
    };
    // Env 5 names no environment, so that row expects the menu.
    for (const Case& c : {Case{0, "Cat Main GamePlay"}, Case{1, "Cat Main GamePlay_OfficeEnv"},
                          Case{2, "Cat Main GamePlay_OutdoorEnv"}, Case{5, "Menu"}}) {
        SCOPED_TRACE(c.env);
        FakeAds* ads = nullptr;
        // Set again in every round, since each round removes its own ad manager at the end.
        BeforeStart = [&] { ads = AddFakeAds(); };
        Store(keys::Vibrate, 1); // off: MenuPlay pops anyway
        auto& gm = Load(kMenu);
        // Reset after loading, so that only the pop of MenuPlay is counted.
        Handheld::ResetVibrationCount();
        // Written after the menu has started: the scene must follow the key as it stands when play
        // is pressed, not as it stood at loading.
        Store(keys::Env, c.env);
        gm.MenuPlay();
        EXPECT_EQ(Handheld::VibrationCount(), 1);
        EXPECT_EQ(Stored(keys::FirstPlay), 1);
        EXPECT_FALSE(Shown("Canvas/HomeScreen"));
        EXPECT_TRUE(Shown("Canvas/Loading"));
        EXPECT_EQ(FillOf("Canvas/Loading/Bar"), 0);
        EXPECT_EQ(ads->fourth, 1);
        Run(2.5f);
        float bar = FillOf("Canvas/Loading/Bar");
        EXPECT_GT(bar, 0);
        EXPECT_LT(bar, 1);
        float catX = Obj("Canvas/Loading/Cat")->GetComponent<engine::RectTransform>()->anchoredPosition.x;
        EXPECT_GT(catX, -450);
        EXPECT_LT(catX, 450);
        // 2.5 + 1.4 = 3.9 s, still the menu; the next 0.2 s pass the 4 s mark.
        Run(1.4f); // 3.9 s
        EXPECT_EQ(SceneName(), "Menu");
        EXPECT_EQ(world.ActiveScene()->buildIndex, kMenu);
        Run(0.2f);
        EXPECT_EQ(SceneName(), c.scene);
        // The manager outlives the scene change, so it is removed by hand. Otherwise it would
        // still be there when the next round adds its own.
        engine::DestroyImmediate(ads->gameObject());
    }
}

TEST_F(ScenesTest, CatRunsFromTheLeftEdge) {
    auto& gm = Load(kMenu);
    gm.MenuPlay();
    // Two frames may already have moved the cat a little, hence the limit of -400 instead of an
    // exact -450.
    world.Frame(kStep);
    world.Frame(kStep);
    float catX = Obj("Canvas/Loading/Cat")->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    EXPECT_LT(catX, -400) << "starts at -450, not where the picture stood";
}

TEST_F(ScenesTest, HomeRetryAndSwitchSceneLoadAfterFourSeconds) {
    struct Case {
        const char* what;
        // A member pointer lets one loop body run three methods that share the same loading
        // sequence.
        void (game::GameManager::*fn)();
        const char* scene;
        int pops; // haptics on
    };
    const Case cases[] = {
        {"Home", &game::GameManager::Home, "Menu", 1},
        {"RetryGame", &game::GameManager::RetryGame, "Cat Main GamePlay", 1},
        {"SwitchScene", &game::GameManager::SwitchScene, "Cat Main GamePlay_OfficeEnv", 1},
    };
    for (int vibrate : {0, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " Vibrate=" + std::to_string(vibrate));
            // The key is inverted: 0 means haptics on, 1 means off. That is why pops are expected
            // for 0.
            Store(keys::Vibrate, vibrate);
            Store(keys::Env, 0);
            auto& gm = LoadPlay(1);
            Obj("Canvas/Settings")->SetActive(true);
            Store(keys::Env, 1); // only SwitchScene reads it
            Handheld::ResetVibrationCount();
            (gm.*c.fn)();
            EXPECT_EQ(Handheld::VibrationCount(), vibrate == 0 ? c.pops : 0);
            EXPECT_TRUE(Shown("Canvas/Loading"));
            // SwitchScene is told apart by what it does to the running scene: it makes the granny
            // inactive, while the other two close the settings panel.
            if (c.fn == &game::GameManager::SwitchScene) {
                EXPECT_FALSE(Obj("Granny")->GetComponent<game::Granny>()->active);
            } else {
                EXPECT_FALSE(Shown("Canvas/Settings"));
            }
            Run(3.9f);
            EXPECT_TRUE(world.FindByPath("Canvas/Quest") != nullptr) << "old scene runs behind the screen";
            Run(0.2f);
            EXPECT_EQ(SceneName(), c.scene);
        }
}

TEST_F(ScenesTest, CorruptEnvironmentLoadsTheMenu) {
    Store(keys::Env, 9);
    auto& gm = LoadPlay(1);
    gm.LoadGamePlay();
    // A single frame is enough because LoadGamePlay changes the scene without the four-second
    // loading screen.
    world.Frame(kStep);
    EXPECT_EQ(SceneName(), "Menu");
}

TEST_F(ScenesTest, CatchHidesControlsShakesTheCameraThenShowsTheFailPanel) {
    Store(keys::Vibrate, 0);
    auto& gm = LoadPlay(1);
    Handheld::ResetVibrationCount();
    engine::Transform* cam = engine::Camera::main()->transform();
    // Position before the catch, the reference for both the shaking check and the return to rest.
    glm::vec3 rest = cam->position();
    gm.FailGame();
    EXPECT_FALSE(Shown("Canvas/Controls"));
    EXPECT_EQ(Stored(keys::FirstPlayGame), 1);
    EXPECT_EQ(Handheld::VibrationCount(), 1);
    // Time since the catch: hit panel between 0.95 and 1.05 s, shake seen at 1.1 s and over by 1.4
    // s, fail panel open at 3.1 s.
    Run(0.95f);
    EXPECT_FALSE(Shown("Canvas/Hit"));
    Run(0.1f);
    EXPECT_TRUE(Shown("Canvas/Hit"));
    EXPECT_TRUE(Obj("Cat")->GetComponent<game::PlayerDetection>()->caught);
    Run(0.05f);
    EXPECT_GT(glm::length(cam->position() - rest), 0.01f) << "shaking";
    Run(0.3f);
    EXPECT_LT(glm::length(cam->position() - rest), 1e-3f) << "back at rest";
    EXPECT_FALSE(Shown("Canvas/Fail"));
    Run(1.7f); // 3.1 s
    EXPECT_TRUE(Shown("Canvas/Fail"));
    // A catch costs no progress; the stored quest stays as it was.
    EXPECT_EQ(Stored(keys::Quest), 1);
}

TEST_F(ScenesTest, CatchShakesThroughTheFollowRig) {
    auto& gm = LoadPlay(1);
    auto* target = world.CreateObject("Target");
    auto* rig = engine::Camera::main()->gameObject()->AddComponent<engine::FollowCamera>();
    rig->target = target->transform();
    rig->positionDamping = 0;
    rig->rotationDamping = 0;
    Run(0.1f);
    gm.FailGame();
    Run(1.05f);
    // With a follow rig on the camera the shake appears as offsets on the rig, so they are
    // measured there and not on the camera's position. At 1.45 s both offsets must be back near
    // zero, or the view would stay tilted or shifted.
    EXPECT_GT(glm::length(rig->shakePosition), 0.01f);
    Run(0.4f);
    EXPECT_LT(glm::length(rig->shakePosition), 1e-4f);
    EXPECT_LT(glm::length(rig->shakeRotation), 1e-4f);
    EXPECT_EQ(world.FindByPath("Main Camera/CameraShake"), nullptr) << "the stand-in is gone";
}

TEST_F(ScenesTest, CatchWithoutCameraOrCatStillOpensTheFailPanel) {
    auto& gm = LoadPlay(1);
    // The catch sequence uses the camera for the shake and the cat for its caught flag. Missing
    // either one must not break the steps that follow.
    engine::DestroyImmediate(Obj("Main Camera"));
    engine::DestroyImmediate(Obj("Cat"));
    gm.FailGame();
    Run(3.1f);
    EXPECT_TRUE(Shown("Canvas/Hit"));
    EXPECT_TRUE(Shown("Canvas/Fail"));
}

TEST_F(ScenesTest, LinksPopAndOpen) {
    // The address for MoreGames comes from the remote settings object, which is added through the
    // hook so that it is there for the scene's start.
    BeforeStart = [this] { AddRemote()->MoreLink = "https://example.com/more"; };
    auto& gm = Load(kMenu);
    Handheld::ResetVibrationCount();
    gm.OpenURL("https://example.com/privacy");
    gm.MoreGames();
    // One pop for each of the two links.
    EXPECT_EQ(Handheld::VibrationCount(), 2);
    EXPECT_EQ(engine::Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.com/privacy", "https://example.com/more"}));
}

TEST_F(ScenesTest, PlayGameSwapsHomeScreenForControls) {
    auto& gm = LoadPlay(1);
    // Gameplay start has already shown the controls. Hiding them first makes sure that PlayGame is
    // what brings them back.
    gm.PlayerControlls->SetActive(false);
    gm.PlayGame();
    EXPECT_TRUE(Shown("Canvas/Controls"));
}
