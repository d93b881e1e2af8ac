/*
 * Checks the first-run experience: the opening cut-scene and its skip, the pick and throw steps of
 * the tutorial, and the hint box. The stored keys decide what is shown, so a test that needs a
 * special value writes it before the step that reads it. The cut-scene tests load gameplay, add
 * the cut-scene to the loaded scene and step a frame before they look. Results are read back from
 * the stored keys and from the visibility of named scene objects.
 */
#include "GameTestSupport.h"

#include "engine/animation/Animator.h"
#include "game/core/StartCutScene.h"
#include "game/core/Tutorial.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// The gameplay fixture with a cut-scene built beside it: the five objects it shows,
// its fade and its own (stopped) animator.
class OnboardingTest : public GameTest {
protected:
    // The five world objects start hidden, so a test can tell whether the cut-scene showed them.
    // References are filled in right after AddComponent on an active root, which is why callers
    // step a frame before checking anything.
    game::StartCutScene* AddCutScene() {
        for (const char* n : {"Player", "Granny2", "Doors", "Tut", "TutStart"}) {
            engine::GameObject* o = world.CreateObject(n);
            o->SetActive(false);
        }
        engine::GameObject* root = world.CreateObject("CutScene");
        auto* anim = root->AddComponent<engine::Animator>();
        // Switched off here so that an enabled animator later proves the cut-scene turned it on.
        anim->SetEnabled(false);
        engine::GameObject* fade = world.CreateObject("Fade", root->transform());
        fade->SetActive(false);
        auto* cs = root->AddComponent<game::StartCutScene>();
        cs->player = Obj("Player");
        cs->FollowGranny = Obj("Granny2");
        cs->GameDoors = Obj("Doors");
        cs->TutorialObject = Obj("Tut");
        cs->StartPanel = Obj("TutStart");
        cs->FadeScreen = fade;
        return cs;
    }
    // True only when all five are shown. A false result also covers a partly shown world, so it
    // does not prove that all five are hidden.
    bool WorldShown() {
        for (const char* n : {"Player", "Granny2", "Doors", "Tut", "TutStart"})
            if (!Shown(n)) return false;
        return true;
    }
    game::Tutorial& Tut() { return *game::Tutorial::instance.Get(); }
};

} // namespace

TEST_F(OnboardingTest, FirstRunFadesThenPlaysAndItsEndShowsTheWorldOnce) {
    LoadPlay(0, /*firstOpen*/ false);
    game::StartCutScene* cs = AddCutScene();
    world.Frame(kStep);
    EXPECT_TRUE(Shown("CutScene/Fade"));
    EXPECT_FALSE(WorldShown());
    // Together with the next 0.2 s this brackets the end of the fade: still fading after about 2.4
    // s, finished after about 2.6 s.
    Run(2.4f);
    EXPECT_FALSE(cs->anim->enabled());
    Run(0.2f);
    EXPECT_FALSE(Shown("CutScene/Fade"));
    EXPECT_TRUE(cs->anim->enabled());
    // Playing does not count as seen; the key is written when the cut-scene ends, so quitting
    // halfway shows it again.
    EXPECT_EQ(Stored(keys::StartCut), 0);

    cs->CutSceneEnd();
    EXPECT_EQ(Stored(keys::StartCut), 1);
    EXPECT_TRUE(WorldShown());
    EXPECT_FALSE(Shown("CutScene"));
    // The player moves on; a late skip reward must not bring the start page back.
    Obj("TutStart")->SetActive(false);
    cs->CutSceneEnd();
    EXPECT_FALSE(Shown("TutStart"));
}

TEST_F(OnboardingTest, LaterRunsShowTheWorldAtOnce) {
    Store(keys::StartCut, 1);
    LoadPlay(0);
    AddCutScene();
    world.Frame(kStep);
    EXPECT_TRUE(WorldShown());
    EXPECT_FALSE(Shown("CutScene"));
    EXPECT_FALSE(Shown("CutScene/Fade"));
}

TEST_F(OnboardingTest, TheSkipAsksForARewardedVideoOnlyOnlineWithAnAdManager) {
    LoadPlay(0, false);
    game::StartCutScene* cs = AddCutScene();
    world.Frame(kStep);
    cs->SkipCutScene(); // no ad manager: nothing
    FakeAds* ads = AddFakeAds();
    // The ad manager arrives after the cut-scene has started, and the later skip must still reach
    // it. A lookup made just once at the start would fail here.
    world.Frame(kStep);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    cs->SkipCutScene();
    EXPECT_EQ(ads->rewarded, 0);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    cs->SkipCutScene();
    ASSERT_EQ(ads->rewarded, 1);
    EXPECT_FALSE(WorldShown()) << "asking does not stop the cut-scene";
    // Running the held callback stands for the end of the video. It has the same effect as the
    // normal end: world shown, key stored.
    ads->pendingReward();
    EXPECT_TRUE(WorldShown());
    EXPECT_EQ(Stored(keys::StartCut), 1);
}

TEST_F(OnboardingTest, PickAndThrowStepsMoveOnceAndEndTheOnboarding) {
    Store(keys::GameTut, 0);
    LoadPlay(0);
    game::Tutorial& t = Tut();
    // Entry 0 points at the pick, entry 1 at the throw. The stored status goes 0, 1, 2, and a step
    // moves it only from the value just before its own.
    t.TutorialArrow = {world.CreateObject("Arrow0")->transform(), world.CreateObject("Arrow1")->transform()};
    t.ShowArrow(0);
    t.ItemThrow(); // before a pick: nothing
    EXPECT_EQ(Stored(keys::TutorialStatus), 0);
    t.ItemPik();
    EXPECT_EQ(Stored(keys::TutorialStatus), 1);
    EXPECT_FALSE(Shown("Arrow0"));
    EXPECT_TRUE(Shown("Arrow1"));
    t.ItemPik();
    EXPECT_EQ(Stored(keys::TutorialStatus), 1);
    t.ItemThrow();
    EXPECT_EQ(Stored(keys::TutorialStatus), 2);
    EXPECT_FALSE(Shown("Arrow0") || Shown("Arrow1"));
    EXPECT_FALSE(Shown("Onboarding"));
    EXPECT_EQ(Stored(keys::GameTut), 1);
    // A pick after the end must not take the finished status back to 1.
    t.ItemPik();
    EXPECT_EQ(Stored(keys::TutorialStatus), 2);

    // An arrow list shorter than two shows nothing for the missing entry.
    t.TutorialArrow.resize(1);
    t.ShowArrow(1);
    EXPECT_FALSE(Shown("Arrow0"));
}

TEST_F(OnboardingTest, HintBoxAndStartPlay) {
    auto& gm = LoadPlay(0);
    game::Tutorial& t = Tut();
    t.ShowMsg("one");
    Run(3.0f);
    t.ShowMsg("two");
    // Now 6.0 s after "one" but 3.0 s after "two". If the hide of the first message were still due
    // at 3.5 s, the box would be gone.
    Run(3.0f);
    EXPECT_TRUE(Shown("Canvas/Hint")) << "a new message runs its full 3.5 s";
    EXPECT_EQ(TextOf("Canvas/Hint/Text"), "two");
    Run(0.6f);
    EXPECT_FALSE(Shown("Canvas/Hint"));
    // Done tutorial: a step hint leaves the shown quest hint alone.
    t.ShowMsg("quest");
    t.ShowTutorial(game::Tutorial::kPickHint);
    EXPECT_TRUE(Shown("Canvas/Hint"));
    EXPECT_EQ(TextOf("Canvas/Hint/Text"), "quest");

    // StartPlay in a running gameplay scene changes nothing ("GameTut" is already 1).
    Obj("Canvas/TutorialObject")->SetActive(true);
    gm.StartPlay();
    EXPECT_TRUE(Shown("Canvas/TutorialObject"));
    // The same call now does its work, because the stored key is what separates the two cases.
    Store(keys::GameTut, 0);
    gm.StartPlay();
    EXPECT_EQ(Stored(keys::GameTut), 1);
    EXPECT_FALSE(Shown("Canvas/TutorialObject"));
    EXPECT_TRUE(Shown("Canvas/Controls"));
}
