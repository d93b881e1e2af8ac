/*
 * Takes the in-game ad message through its cycle: armed by a timer, shown, hidden by a button,
 * then armed again or left idle. Tests set BeforeStart ahead of the scene load, because that hook
 * adds the fake ad manager and the remote settings and fills in ads and rc. They then run game
 * time and look at the pending call, the message object, the stored values and the fake's
 * counters.
 */
#include "GameTestSupport.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

class AdMessageTest : public GameTest {
protected:
    // A gameplay scene whose cut-scene was seen, so the message is armed at start.
    game::GameManager& Start(bool inGameAd = true, bool remote = true) {
        // Stored before the load, since the message is armed at scene start only when this flag is
        // set. The remote values give a first delay of 30 s and a spacing of 80 s.
        Store(keys::StartCut, 1);
        // The parameters are captured by value because the hook keeps the lambda after Start has
        // returned.
        BeforeStart = [=, this] {
            ads = AddFakeAds();
            if (remote) rc = AddRemote(inGameAd, 30, 80);
        };
        return LoadPlay(1);
    }
    bool Armed() { return Gm().IsInvoking("ShowInterMsg"); }
    bool MessageShown() { return Shown("Canvas/AdComing"); }
    FakeAds* ads = nullptr;
    game::RemoteConfigurationSetting* rc = nullptr;
};

} // namespace

TEST_F(AdMessageTest, ArmedShownAndReArmedByTheInterstitialButton) {
    auto& gm = Start();
    EXPECT_TRUE(Armed());
    EXPECT_FLOAT_EQ(gm.AdInterval, 80);
    // 29.9 s and then 0.2 s bracket the first delay of 30 s; further down, 79.9 s and 0.2 s
    // bracket the spacing, counted from the button press.
    Run(29.9f);
    EXPECT_FALSE(MessageShown());
    Run(0.2f);
    EXPECT_TRUE(MessageShown());
    EXPECT_FALSE(Armed()) << "shown: nothing pending";

    gm.ShowInterstitialMsg();
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_TRUE(Armed());
    Run(79.9f);
    EXPECT_FALSE(MessageShown());
    Run(0.2f);
    EXPECT_TRUE(MessageShown());
}

TEST_F(AdMessageTest, CoinButtonLeavesItIdleUntilACompletionReArmsIt) {
    auto& gm = Start();
    Run(30.1f);
    ASSERT_TRUE(MessageShown());
    Store(keys::CatCoins, 5);
    gm.ShowRewardedCoins();
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(ads->rewarded, 1);
    EXPECT_FALSE(Armed());
    // Longer than both 30 s and 80 s, so a timer left armed would have fired by now.
    Run(200);
    EXPECT_FALSE(MessageShown());

    ASSERT_TRUE(ads->pendingReward);
    ads->pendingReward();
    // The 5 coins stored above plus a reward of 100.
    EXPECT_EQ(Stored(keys::CatCoins), 105);

    for (int i = 0; i < 3; ++i) gm.AddTargetAchived(); // completes quest 1
    Run(3.1f);
    EXPECT_TRUE(Armed()) << "a completion re-arms the message";
    EXPECT_EQ(ads->interstitials, 1);
    Run(80);
    EXPECT_TRUE(MessageShown());
}

TEST_F(AdMessageTest, RewardArrivingAfterTheSceneIsGoneIsDropped) {
    auto& gm = Start();
    gm.ShowRewardedCoins();
    // Copied out now so that it can still be called after the scene that asked for it has been
    // replaced.
    auto reward = ads->pendingReward;
    Load(kMenu);
    Store(keys::CatCoins, 7);
    ASSERT_TRUE(reward);
    reward(); // the manager that asked is gone: nothing to pay through, and no crash
    EXPECT_EQ(Stored(keys::CatCoins), 7);
}

TEST_F(AdMessageTest, AMessageThatCannotShowLeavesTheCycleIdle) {
    struct Case {
        const char* what;
        bool inGameAd;
        bool online;
    };
    // Each case breaks just one of the two conditions, so each is shown to block the message by
    // itself.
    for (const Case& c : {Case{"offline", true, false}, Case{"InGameAd off", false, true}}) {
        SCOPED_TRACE(c.what);
        engine::Application::SetInternetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                               : engine::NetworkReachability::NotReachable);
        Start(c.inGameAd);
        Run(30.1f);
        EXPECT_FALSE(MessageShown());
        EXPECT_FALSE(Armed());
        // Both conditions hold again from here, yet the missed attempt is not repeated; only the
        // completion call below starts a new 80 s wait.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        rc->InGameAd = true;
        Run(200);
        EXPECT_FALSE(MessageShown()) << "rests until the next completion";
        Gm().ShowCompleteInterstitial();
        Run(80.1f);
        EXPECT_TRUE(MessageShown());
    }
}

TEST_F(AdMessageTest, FirstRunArmsNothingUntilInvokeCalling) {
    BeforeStart = [this] {
        ads = AddFakeAds();
        rc = AddRemote(true, 30, 45);
    };
    auto& gm = LoadPlay(0, /*firstOpen*/ false);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "unset") << "no quest set up on a first run";
    gm.InvokeCalling(); // the first pick-up
    EXPECT_EQ(Stored(keys::StartCut), 1);
    EXPECT_TRUE(Armed());
    // The spacing comes from the remote value of 45, not the 80 used in the other tests.
    EXPECT_FLOAT_EQ(gm.AdInterval, 45);
}

TEST_F(AdMessageTest, WithoutRemoteConfigurationOnlyTheFlagIsStoredAndAdsAreSkippedWithoutAManager) {
    auto& gm = Start(true, /*remote*/ false);
    EXPECT_EQ(Stored(keys::StartCut), 1);
    EXPECT_FALSE(Armed());
    gm.ShowInterMsg();
    EXPECT_FALSE(MessageShown());

    engine::DestroyImmediate(ads->gameObject()); // it outlives scene loads
    // Replaces the hook from Start, which would otherwise add a new ad manager on this load.
    BeforeStart = [] {};
    auto& bare = LoadPlay(1); // no ad manager either
    // Switched on by hand, as nothing arms it here. The coin button must leave it up, and it must
    // be gone after the two interstitial calls.
    bare.intyerMsg->SetActive(true);
    bare.ShowRewardedCoins();
    EXPECT_TRUE(MessageShown()) << "the coin button does nothing without an ad manager";
    bare.ShowInterstitialMsg();
    bare.ShowInterPause();
    EXPECT_FALSE(MessageShown());
}

TEST_F(AdMessageTest, RemoteIntervalThatIsNotANumberKeepsTheCurrentSpacing) {
    BeforeStart = [this] {
        ads = AddFakeAds();
        rc = AddRemote(true, 30, std::nanf(""));
    };
    Store(keys::StartCut, 1);
    auto& gm = LoadPlay(1);
    EXPECT_FLOAT_EQ(gm.AdInterval, 80);
}

TEST_F(AdMessageTest, MenuSlotsGoThroughThePublishedAdManager) {
    BeforeStart = [this] { ads = AddFakeAds(); };
    auto& gm = Load(kMenu);
    gm.FirstAd();
    gm.SecondAd();
    EXPECT_EQ(ads->third, 1);
    EXPECT_EQ(ads->fourth, 1);
}
