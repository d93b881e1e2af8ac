/*
 * Exercises Ads_Manager's full-screen ads against simulated networks: interstitials, rewarded
 * videos, app-open ads and the first-run consent pages. Use layers a test's settings over the
 * default sandbox profile, Make builds the manager, and Run moves frames forward while the
 * simulated networks answer. AdScreen then stands for the player, who closes an ad early or after
 * watching it. Many checks count or time operations in the sandbox's recorded log, so they see
 * what was asked of each network and not just the manager's own state. Static fields on
 * Ads_Manager carry the pending reward, statuses and app-open flags between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "AdsTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdTriggers.h"
#include "game/ads/Consent.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "services/consent/ConsentSdk.h"
#include "services/mediation/MediationSdk.h"

namespace {

using game::Ads_Manager;
using game::RemoteConfigurationSetting;
using services::AdScreen;

// Base for the tests below; the app-open and first-run fixtures extend it and inherit its profile
// handling and log helpers.
class FullScreenAdsTest : public adstest::AdsWorldTest {
protected:
    // The shipped default world, then the test's own changes.
    void SetUp() override {
        // The base sets up first, then the default profile goes in, so a test that never calls Use
        // itself still runs with the short latencies.
        AdsWorldTest::SetUp();
        Use("");
    }
    // Builds one text from the default profile, the short latencies and the caller's YAML, in that
    // order. A top-level key such as mediation can therefore occur more than once, and the tests
    // count on the blocks adding up: the retry test needs both the 0.2 s latency from here and its
    // own fill list. Each call starts again from the default, so settings from an earlier call do
    // not carry over.
    void Use(const std::string& yaml) {
        std::ifstream in(std::string(CATGAME_TEST_FIXTURES) + "/../../content/sandbox/default.yaml");
        std::stringstream all;
        all << in.rdbuf();
        AdsWorldTest::Use(all.str() + "\nremote: {latency: 0.1}\nmediation: {latency: 0.2, init_latency: 0.2}\n"
                          "adnetwork: {latency: 0.2, init_latency: 0.3}\n" + yaml);
    }
    void TearDown() override {
        // The clock is global, so a manual clock set by a test must be removed before the next
        // test reads the time.
        engine::Clock::Set(nullptr);
        AdsWorldTest::TearDown();
    }
    // The object is active from the start, so the two components are linked only after they have
    // been added. Callers run frames after this, by which time both references are in place.
    Ads_Manager* Make() {
        auto* o = world->CreateObject("AdsManager");
        auto* ads = o->AddComponent<Ads_Manager>();
        auto* rc = o->AddComponent<RemoteConfigurationSetting>();
        rc->adsManager = ads;
        ads->remoteSetting = rc;
        return ads;
    }
    // Dereferences the published instance, so it may be used only after Make.
    RemoteConfigurationSetting& Remote() { return *RemoteConfigurationSetting::instance.Get(); }
    // Times of the stand-ins' services.log lines named `name` (of `service`).
    std::vector<double> Times(const std::string& service, const std::string& name) {
        // The pattern depends on the order of the fields in a log line: time, service, kind, name.
        // The closing quote after the name makes the match exact, so an operation with a longer
        // name that starts the same way is not included.
        std::vector<double> t;
        std::regex re("\\{\"time\":([0-9.e+-]+),\"service\":\"" + service + "\",\"kind\":\"op\",\"name\":\"" + name + "\"");
        for (auto& line : services::Sandbox::Recorded()) {
            std::smatch m;
            if (std::regex_search(line, m, re)) t.push_back(std::stod(m[1]));
        }
        return t;
    }
    // Counts operations by service and exact name. The last argument is looked for anywhere in the
    // line and is used to narrow the count to one ad format; left empty, it matches every line.
    size_t Count(const std::string& service, const std::string& name, const std::string& more = "") {
        size_t n = 0;
        std::string key = "\"service\":\"" + service + "\",\"kind\":\"op\",\"name\":\"" + name + "\"";
        for (auto& line : services::Sandbox::Recorded())
            if (line.find(key) != std::string::npos && line.find(more) != std::string::npos) ++n;
        return n;
    }
    // Turns n times into n - 1 waiting periods: 1, 3.2 and 7.4 give 2.2 and 4.2. Fewer than two
    // times give an empty list.
    static std::vector<double> Gaps(const std::vector<double>& t) {
        std::vector<double> g;
        for (size_t i = 1; i < t.size(); ++i) g.push_back(t[i] - t[i - 1]);
        return g;
    }
};

// ---- interstitials

TEST_F(FullScreenAdsTest, MediationRetriesWaitTwoToSixtyFourSecondsAndASuccessResets) {
    // Three failures lead to the first success, and failures follow again after it. The first
    // series takes 2.2 + 4.2 + 8.2 = 14.6 s, so the ad is ready well within the wait below.
    Use("mediation:\n  formats:\n    interstitial: {fill: [no_fill, no_fill, no_fill, ok, no_fill, no_fill, no_fill, no_fill, no_fill, no_fill, no_fill, no_fill]}\n");
    Make();
    Run(1.5f);
    // Loads: three failures (2, 4, 8 s), a success, then failures from 2 s again.
    Run(20);
    auto* ads = Ads_Manager::instance.Get();
    ASSERT_TRUE(services::MediationSdk::IsInterstitialReady(ads->MAX_ID.LovinInterstitial));
    ads->ShowMaxInterstitial();
    Run(0.5f);
    AdScreen::Close(true);
    Run(400);
    // Gap i lies between load i and load i + 1, counted from zero. Gaps 0 to 2 are the first
    // retries. Gap 3 runs from the successful load to the reload after the close, so it depends on
    // how long the test waited and is not checked. The second series therefore starts at index 4.
    auto gaps = Gaps(Times("mediation", "LoadInterstitial"));
    ASSERT_GE(gaps.size(), 12u);
    const double want[] = {2, 4, 8};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(gaps[size_t(i)], want[i] + 0.2, 0.05) << i;
    // After the close: 2, 4, 8, 16, 32, 64, 64 (each plus the answer's latency).
    size_t k = 4;
    const double after[] = {2, 4, 8, 16, 32, 64, 64};
    for (double w : after) {
        ASSERT_LT(k, gaps.size());
        EXPECT_NEAR(gaps[k], w + 0.2, 0.05) << k;
        ++k;
    }
}

TEST_F(FullScreenAdsTest, ADisplayFailureWhileARetryIsPendingKeepsOneRetryChain) {
    Use("mediation:\n  formats:\n    interstitial: {fill: [ok, no_fill], display: fail}\n");
    Make();
    Run(1.5f);
    auto* ads = Ads_Manager::instance.Get();
    ASSERT_TRUE(services::MediationSdk::IsInterstitialReady(ads->MAX_ID.LovinInterstitial));
    ads->LoadMaxInterstitial(); // fails: a retry is pending
    Run(0.5f);
    ads->ShowMaxInterstitial(); // the display fails: a reload at once, which fails too
    // Long enough to reach the top step: even from the start, 2 + 4 + 8 + 16 + 32 = 62 s and two
    // waits of 64 s make 190 s, plus 0.2 s for each answer. The last two gaps must then be 64.2 s;
    // a second chain running alongside would split them into shorter ones.
    Run(200);
    auto t = Times("mediation", "LoadInterstitial");
    // One chain: once at the 64-s step, loads come 64 s apart, not two interleaved chains.
    auto g = Gaps(t);
    ASSERT_GE(g.size(), 4u);
    EXPECT_NEAR(g[g.size() - 1], 64.2, 0.1);
    EXPECT_NEAR(g[g.size() - 2], 64.2, 0.1);
}

// Goes through the 13 menu slots and checks that each obeys its own pair of keys and no other.
TEST_F(FullScreenAdsTest, SlotKeysPickTheNetworkOrNothing) {
    Make();
    Run(2);
    auto* ads = Ads_Manager::instance.Get();
    auto& r = Remote();
    // The keys are held as pointers to members, so one loop can set and clear the flags of
    // whichever slot a row describes.
    struct Row {
        int slot;
        bool RemoteConfigurationSetting::*on;
        bool RemoteConfigurationSetting::*admob;
    };
    using R = RemoteConfigurationSetting;
    const Row rows[] = {
        {1, &R::IsShowFirstIntertital, &R::AdmobIntertitalFirst},     {2, &R::IsShowSecondIntertital, &R::AdmobIntertitalSecond},
        {3, &R::IsShowThirdIntertital, &R::AdmobIntertitalThird},     {4, &R::IsShowFourthIntertital, &R::AdmobIntertitalFourth},
        {5, &R::IsShowFifthIntertital, &R::AdmobIntertitalFifth},     {6, &R::IsShowSixIntertital, &R::AdmobIntertitalSix},
        {7, &R::IsShowSevenIntertital, &R::AdmobIntertitalSeven},     {8, &R::IsShowEightIntertital, &R::AdmobIntertitalEight},
        {9, &R::IsShowNineIntertital, &R::AdmobIntertitalNine},       {10, &R::IsShowTenIntertital, &R::AdmobIntertitalTen},
        {11, &R::IsShowElevenIntertital, &R::AdmobIntertitalEleven}, {12, &R::IsShowTwelveIntertital, &R::AdmobIntertitalTwelve},
        {13, &R::IsShowThirteenIntertital, &R::AdmobIntertitalThirteen},
    };
    for (auto& row : rows) {
        // Case 0 has the slot off, case 1 has it on for mediation, and case 2 has it on for the
        // second network.
        for (int c = 0; c < 3; ++c) {
            // The flags of all 13 slots are cleared first, so a slot that read a neighbour's key
            // would show nothing and fail the case.
            for (auto& other : rows) r.*(other.on) = r.*(other.admob) = false;
            r.*(row.on) = c != 0;
            r.*(row.admob) = c == 2;
            // The log keeps growing over the 39 cases, so each one compares with the counts taken
            // just before its own call.
            size_t maxBefore = Count("mediation", "ShowInterstitial"), admobBefore = Count("adnetwork", "Show", "interstitial");
            ads->ShowMenuSlot(row.slot);
            EXPECT_EQ(Count("mediation", "ShowInterstitial") - maxBefore, c == 1 ? 1u : 0u) << "slot " << row.slot << " case " << c;
            EXPECT_EQ(Count("adnetwork", "Show", "interstitial") - admobBefore, c == 2 ? 1u : 0u) << "slot " << row.slot << " case " << c;
            // The ad gets time to appear, is closed, and the 1.5 s let the next one load, so the
            // following case does not fail for lack of an ad. In case 0 nothing is up and the
            // close has nothing to act on.
            Run(0.3f);
            AdScreen::Close(true);
            Run(1.5f);
        }
    }
    // A slot off says nothing whatever its network key; the generic slot follows its own key.
    r.AdmobGenericIntertital = true;
    // The generic slot is asked while the last row's flags are still set, so its own network key
    // alone must send it to the second network.
    size_t admobBefore = Count("adnetwork", "Show", "interstitial");
    ads->ShowGenericInterstitialAd();
    EXPECT_EQ(Count("adnetwork", "Show", "interstitial") - admobBefore, 1u);
}

// With neither network able to fill, showing an ad on one must request a load there and hop to the
// other once. A hop that went back again would add further loads.
TEST_F(FullScreenAdsTest, FallbackHopsOnceEachWayAndSecondNetworkOffTakesNoHop) {
    Use("mediation:\n  formats:\n    interstitial: {fill: no_fill}\nadnetwork:\n  formats:\n    interstitial: {fill: no_fill}\n");
    Make();
    Run(2);
    auto* ads = Ads_Manager::instance.Get();
    // The counts are read before and after the call with no frame in between, so timed retries
    // cannot add to the difference.
    size_t maxLoads = Count("mediation", "LoadInterstitial"), admobLoads = Count("adnetwork", "Load", "interstitial");
    ads->ShowMaxInterstitial();
    EXPECT_EQ(Count("mediation", "LoadInterstitial") - maxLoads, 1u);
    EXPECT_EQ(Count("adnetwork", "Load", "interstitial") - admobLoads, 1u);
    // This lets the failed loads answer before the opposite direction is tried. Retries may run in
    // the meantime, which is why both counts are taken afresh.
    Run(1);
    maxLoads = Count("mediation", "LoadInterstitial");
    admobLoads = Count("adnetwork", "Load", "interstitial");
    ads->ShowAdmobInterstitial();
    EXPECT_EQ(Count("adnetwork", "Load", "interstitial") - admobLoads, 1u);
    EXPECT_EQ(Count("mediation", "LoadInterstitial") - maxLoads, 1u);
    // "AdmobIntertital" off: the second network's path is silent, no hop.
    Remote().AdmobIntertital = false;
    Run(1);
    maxLoads = Count("mediation", "LoadInterstitial");
    ads->ShowAdmobInterstitial();
    EXPECT_EQ(Count("mediation", "LoadInterstitial") - maxLoads, 0u);
}

TEST_F(FullScreenAdsTest, ClosingAMediationInterstitialRestoresTimeScaleAndSetsTheSkipFlag) {
    Make();
    Run(2);
    auto* ads = Ads_Manager::instance.Get();
    ads->ShowMaxInterstitial();
    Run(0.3f);
    ASSERT_EQ(AdScreen::StateOf("mediation:interstitial"), "shown");
    // Stands for a game that is paused while the ad is up. Closing the ad must bring the scale
    // back to 1, and frames have to keep the ad flow going although scaled time is stopped.
    engine::Time::SetTimeScale(0);
    AdScreen::Close(true);
    Run(0.2f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // This flag makes the next return to the game pass without an app-open ad; the app-open tests
    // below check how it is used up.
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_FALSE(Ads_Manager::FullScreenAdUp());
}

// The query also records the time whenever it passes, so asking twice in a row gives different
// answers. From a pass at 0 s, exactly 15 s is still too early, 15.5 s passes and stamps again,
// and the immediate repeat is refused. With the stored InterInterval set to 1 that same repeat
// passes.
TEST_F(FullScreenAdsTest, InterstitialSpacingTestIs15SecondsInUtcOrOffByTheStoredFlag) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Clock::Set(clock);
    auto* ads = Make();
    EXPECT_TRUE(ads->isDealayCompleteForInterAds()); // never stamped
    clock->Advance(15);
    EXPECT_FALSE(ads->isDealayCompleteForInterAds());
    clock->Advance(0.5);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    EXPECT_FALSE(ads->isDealayCompleteForInterAds());
    engine::Prefs::SetInt("InterInterval", 1);
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
}

// Slot is plain logic on the flags, so the component needs no world here. Zero stands for no flag
// set. With several set, the lowest number wins: third and fifth give 3, fifth and thirteenth give
// 5.
TEST_F(FullScreenAdsTest, InterCallingFiresTheFirstFlaggedSlotOrTheGenericOne) {
    game::InterCalling c;
    EXPECT_EQ(c.Slot(), 0);
    c.isThird = c.isFifth = true;
    EXPECT_EQ(c.Slot(), 3);
    c.isThird = false;
    c.isThirteen = true;
    EXPECT_EQ(c.Slot(), 5);
}

// ---- rewarded ads and the reward callback

TEST_F(FullScreenAdsTest, AWatchedVideoPaysOnceASkippedOneNever) {
    Make();
    Run(2);
    auto* ads = Ads_Manager::instance.Get();
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; });
    Run(0.3f);
    ASSERT_EQ(AdScreen::StateOf("mediation:rewarded"), "shown");
    AdScreen::Close(false); // skipped
    // The wait gives the late consequences of the close time to happen and lets the next video
    // load for the second request.
    Run(2);
    EXPECT_EQ(paid, 0);
    ads->ShowRewardedVideo([&] { ++paid; });
    Run(0.3f);
    ASSERT_EQ(AdScreen::StateOf("mediation:rewarded"), "shown");
    engine::Time::SetTimeScale(0);
    // Six seconds are enough for the simulated video to grant its reward while still on screen.
    // The payment must therefore not wait for the close, and it also restores the time scale that
    // was set to zero.
    Run(6); // the reward comes while the ad is up
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Closing a video that has already paid must not run the callback again.
    AdScreen::Close(true);
    Run(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(FullScreenAdsTest, RewardedInterstitialPaysWhenItCloses) {
    Make();
    Run(2);
    int paid = 0;
    Ads_Manager::instance->ShowInterstitial([&] { ++paid; });
    Run(0.3f);
    ASSERT_EQ(AdScreen::StateOf("mediation:interstitial"), "shown");
    EXPECT_TRUE(Ads_Manager::interReward);
    // Unlike a rewarded video, this ad pays even when closed early, because the close itself is
    // the event that counts.
    AdScreen::Close(false);
    Run(0.5f);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(Ads_Manager::interReward);
    // A plain interstitial afterwards pays nothing more.
    Run(1.5f);
    // The reward flag was cleared with the payment, so an ordinary interstitial that closes
    // afterwards finds nothing to pay.
    Ads_Manager::instance->ShowMaxInterstitial();
    Run(0.3f);
    AdScreen::Close(true);
    Run(0.5f);
    EXPECT_EQ(paid, 1);
}

// The request made while offline must neither store its callback nor disturb the one already
// waiting.
TEST_F(FullScreenAdsTest, OfflineRequestShowsTheNoticeAndKeepsTheEarlierCallback) {
    auto* ads = Make();
    auto* notice = world->CreateObject("Notice");
    notice->SetActive(false);
    ads->NoAdLoaded = notice;
    Run(2);
    int first = 0, second = 0;
    // No mediation ad, no hop: the callback is dropped.
    Remote().RewardedMaxMissAdmob = true;
    ads->ShowRewardedVideo([&] { ++first; }); // reaches a network: stored
    Run(0.3f);
    // Skipping the video pays nothing but leaves its callback stored, and that is the pending
    // reward found at the end.
    AdScreen::Close(false);
    Run(2);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ads->ShowRewardedVideo([&] { ++second; });
    EXPECT_TRUE(notice->activeSelf());
    // The notice lasts one second, and a new request starts that second over. After 0.5 s it is
    // shown again; 0.7 s later it is 1.2 s since the first showing, yet it is still up. A further
    // 0.4 s makes 1.1 s since the restart, and it is gone.
    Run(0.5f);
    ads->EnableNoAdLoaded(); // a second notice restarts its second
    Run(0.7f);
    EXPECT_TRUE(notice->activeSelf());
    Run(0.4f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(Ads_Manager::HasPendingReward());
    EXPECT_EQ(first + second, 0);
}

TEST_F(FullScreenAdsTest, MediationMissHandsTheCallbackToTheSecondNetworkWhichPays) {
    Use("mediation:\n  formats:\n    rewarded: {fill: no_fill}\n");
    Make();
    Run(2);
    auto* ads = Ads_Manager::instance.Get();
    int paid = 0;
    // With the hop switched off, a mediation miss discards the callback at once. The single
    // payment at the end thus belongs to the second request alone.
    Remote().RewardedMaxMissAdmob = false;
    ads->ShowRewardedVideo([&] { ++paid; });
    EXPECT_FALSE(Ads_Manager::HasPendingReward());
    Remote().RewardedMaxMissAdmob = true;
    ads->ShowRewardedVideo([&] { ++paid; });
    Run(0.3f);
    ASSERT_EQ(AdScreen::StateOf("adnetwork:rewarded"), "shown");
    // The second network's video gets the same six seconds to grant its reward before it is
    // closed.
    Run(6);
    AdScreen::Close(true);
    Run(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Ads_Manager::rAdStatus, game::AdLoadingStatus::Loaded); // the close loaded the next one
}

TEST_F(FullScreenAdsTest, SecondNetworkRewardedLoadIsLoadingFromTheRequestOn) {
    // The first load, made at start-up, uses up the no_fill answer; the manual load below gets the
    // ok.
    Use("adnetwork:\n  formats:\n    rewarded: {fill: [no_fill, ok]}\n");
    Make();
    Run(2);
    EXPECT_EQ(Ads_Manager::rAdStatus, game::AdLoadingStatus::NoInventory);
    auto* ads = Ads_Manager::instance.Get();
    // The status must change inside the call, before the network answers, because it is what turns
    // the repeated request away. Two loads in total, one at start-up and one here, prove that the
    // repeat never reached the network.
    ads->LoadAdmobRewardedVideo();
    EXPECT_EQ(Ads_Manager::rAdStatus, game::AdLoadingStatus::Loading);
    ads->LoadAdmobRewardedVideo(); // ignored while loading
    Run(0.5f);
    EXPECT_EQ(Ads_Manager::rAdStatus, game::AdLoadingStatus::Loaded);
    EXPECT_EQ(Count("adnetwork", "Load", "rewarded"), 2u);
}

// The countdown takes ten seconds by default: half of the fill is left after 5 s, and after 10.1 s
// the button has hidden itself with the fill at zero.
TEST_F(FullScreenAdsTest, AdButtonCountdownEmptiesInItsDurationAndStartsOverWhenShownAgain) {
    auto* button = world->CreateObject("Button");
    auto* fill = button->AddComponent<engine::Image>();
    auto* c = button->AddComponent<game::AdButtonController>();
    c->fillImage = fill;
    Run(5);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.03f);
    Run(5.1f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    button->SetActive(true);
    // No frame has run since the button was activated, so the refill must happen on enabling and
    // not in a later update.
    EXPECT_NEAR(fill->fillAmount(), 1.0f, 0.01f);
}

// ---- app-open ads

class AppOpenTest : public FullScreenAdsTest {
protected:
    // Holds the time of day that app-open spacing and expiry are measured by. It moves only
    // through Advance, while Run moves game time, so a test can change either one alone.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // The clock is installed before the manager exists, so its time stamps come from there. The
    // app-open ad of the first launch is switched off, which leaves the count of shows at zero
    // when a test begins.
    void Start(const std::string& profile = "") {
        engine::Clock::Set(clock);
        Use("remote:\n  values: {FirstAppOpen: false, InGameAppOpen: true, AdAppopen: true}\n" + profile);
        Make();
        Run(2);
    }
    void Focus(bool on) { engine::Application::SetFocused(on); }
    // Adds both networks together, so the spacing tests hold whichever one supplies the ad.
    size_t Shows() { return Count("mediation", "ShowAppOpenAd") + Count("adnetwork", "Show", "app_open"); }
};

// The spacing counts from the last focus return that passed. After the second show, 8 s is too
// soon and 12 s is enough; the refused attempt at 8 s must not move the stamp, or the extra 4 s
// would be refused as well.
TEST_F(AppOpenTest, ResumeSpacingIsTenSecondsOfUtc) {
    Start();
    ASSERT_FALSE(Ads_Manager::firstOpen);
    Focus(false);
    Focus(true);
    EXPECT_EQ(Shows(), 1u);
    Run(0.3f);
    clock->Advance(11); // watched for longer than the spacing
    AdScreen::Close(true); // its own focus return brings no other app-open
    Run(2);
    EXPECT_EQ(Shows(), 1u);
    Focus(false);
    Focus(true); // 11 s after the last pass
    EXPECT_EQ(Shows(), 2u);
    Run(0.3f);
    AdScreen::Close(true);
    Run(2);
    clock->Advance(8);
    Focus(false);
    Focus(true);
    EXPECT_EQ(Shows(), 2u);
    clock->Advance(4);
    Focus(false);
    Focus(true);
    EXPECT_EQ(Shows(), 3u);
}

TEST_F(AppOpenTest, NoAppOpenAfterAnInterstitialAndNeverOverOneAlreadyUp) {
    // Keeps the interstitial's close from bringing up an app-open ad of its own, so a show counted
    // later could come only from the focus return.
    Start("remote:\n  values: {InterMaxCloseAppOpen: false}\n");
    auto* ads = Ads_Manager::instance.Get();
    ads->ShowMaxInterstitial();
    Run(0.3f);
    AdScreen::Close(true);
    Run(0.5f);
    EXPECT_EQ(Shows(), 0u);
    // The next focus gain only clears the flag.
    clock->Advance(20);
    Focus(false);
    Focus(true);
    EXPECT_EQ(Shows(), 0u);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    ads->ShowAppOpen();
    ads->ShowAppOpen(); // a second ask while the first is up shows nothing
    EXPECT_EQ(Shows(), 1u);
}

TEST_F(AppOpenTest, SecondNetworkUnitLivesFourHoursOfLocalTimeAndUnitTwoWaitsForUnitOne) {
    Start("remote:\n  values: {AdmobAppOpen: true, AdAppopen2: true, InGameAppOpen2: true}\n");
    auto* ads = Ads_Manager::instance.Get();
    ASSERT_TRUE(ads->IsAppOpenAdAvailable());
    ASSERT_TRUE(ads->IsAppOpenAdAvailable2());
    // The limit is exclusive: at 14399 s the ad is still usable, and at 14400 s, exactly four
    // hours, it has expired.
    clock->Advance(4 * 3600 - 1);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    clock->Advance(1);
    EXPECT_FALSE(ads->IsAppOpenAdAvailable());
    ads->ShowAdmobAppOpenAd(); // expired: a new load replaces it
    Run(0.5f);
    ASSERT_TRUE(ads->IsAppOpenAdAvailable());
    // The in-game step shows unit 1 and leaves unit 2 for later.
    ads->ShowAoopenInterClose();
    // The key is switched on between two calls with no frame in between. The count covers both
    // calls, so unit 1 is shown once in total and unit 2, although loaded, is not shown on top of
    // it.
    Remote().InterMaxCloseAppOpen = true;
    ads->ShowAoopenInterClose();
    EXPECT_EQ(Count("adnetwork", "Show", "app_open"), 1u);
    Run(0.3f);
    AdScreen::Close(true);
    Run(0.5f);
}

TEST_F(AppOpenTest, OverlappingLoadsOfOneUnitKeepOneAdObject) {
    Start("remote:\n  values: {AdmobAppOpen: true}\n");
    auto* ads = Ads_Manager::instance.Get();
    ASSERT_TRUE(ads->IsAppOpenAdAvailable());
    size_t destroyed = Count("adnetwork", "Destroy", "app_open");
    // Traced through: the first call destroys the ad that is held, which is one. Both answers then
    // arrive; the first is stored, and the second replaces it and destroys it, which is two. The
    // newest ad remains and must be usable.
    ads->LoadAdmobOpenAd(ads->ADMOB_ID.ADMOB_AppOpen_AD_ID); // destroys the held one
    ads->LoadAdmobOpenAd(ads->ADMOB_ID.ADMOB_AppOpen_AD_ID); // nothing held yet
    Run(1);
    // The later answer replaced the earlier ad, which was released rather than dropped.
    EXPECT_EQ(Count("adnetwork", "Destroy", "app_open") - destroyed, 2u);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
}

// ---- first-run flow

class FirstRunTest : public FullScreenAdsTest {
protected:
    // Attaches the page to its parent before setting its active state. An active page under an
    // inactive parent stays unseen until the parent is activated.
    engine::GameObject* Page(const char* name, engine::GameObject* parent, bool active) {
        auto* o = world->CreateObject(name);
        if (parent) o->transform()->SetParent(parent->transform());
        o->SetActive(active);
        return o;
    }
    // Makes the first-run pages for either controller and links them to it. The splash and the
    // consent panel start hidden, so a test can tell when the controller opens them. The bar and
    // the cat are active inside the hidden splash and appear together with it. The controller goes
    // onto an active object and gets its references afterwards, so the caller must not run a frame
    // before this returns.
    template <class C>
    C* Build(bool full) {
        root = world->CreateObject("FirstRun");
        splash = Page("Splash", root, false);
        panel = Page("Consent", root, false);
        auto* barObj = Page("Bar", splash, true);
        bar = barObj->AddComponent<engine::Image>();
        bar->SetFillAmount(0);
        auto* c = root->AddComponent<C>();
        c->userSplash = splash;
        c->consentadPanel = panel;
        c->fillBar = bar;
        // A compile-time branch: for the other controller type this block is dropped, so that type
        // need not have these extra page members.
        if constexpr (std::is_same_v<C, game::AdsConsentFirstController>) {
            pre = Page("Pre", root, false);
            after = Page("After", root, false);
            avatar = Page("Avatar", root, false);
            profile = Page("Profile", root, false);
            auto* catObj = Page("Cat", splash, true);
            cat = catObj->AddComponent<engine::RectTransform>();
            c->Preloading = pre;
            c->AfterConscentLoading = after;
            c->AvatarSelection = avatar;
            c->ProfileSelection = profile;
            c->CatLoading = cat;
        }
        (void)full;
        return c;
    }
    engine::GameObject *root = nullptr, *splash = nullptr, *panel = nullptr, *pre = nullptr, *after = nullptr, *avatar = nullptr,
                       *profile = nullptr;
    engine::Image* bar = nullptr;
    engine::RectTransform* cat = nullptr;
};

TEST_F(FirstRunTest, FirstLaunchWalksThePagesAndAPendingStepDiesWithTheSplash) {
    // Begins with a slowed game to show that the first-run flow puts time back to normal speed;
    // otherwise the waits below would take four times as long.
    engine::Time::SetTimeScale(0.25f);
    auto* c = Build<game::AdsConsentFirstController>(true);
    Run(0.1f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(pre->activeSelf());
    // The consent panel opens after seven seconds of preloading: it is still hidden at 6.9 s and
    // visible at 7.1 s.
    Run(6.8f);
    EXPECT_FALSE(panel->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(panel->activeSelf());
    c->ConsentOK();
    EXPECT_TRUE(after->activeSelf());
    // The OK on a page while the loading step is pending: the avatar page must not come back.
    c->Okbutton();
    EXPECT_EQ(engine::Prefs::GetInt("ConsentAd", 0), 1);
    EXPECT_TRUE(splash->activeSelf());
    // Long enough for the pending step to have fired and for the splash to fill its bar. The bar
    // and the cat move together, so the cat stands at its end position of 450 when the bar is
    // full.
    Run(6.1f);
    EXPECT_FALSE(avatar->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_NEAR(cat->anchoredPosition.x, 450.0f, 0.01f);
}

TEST_F(FirstRunTest, LaterLaunchShowsTheSplashAtOnceAndTheShortTwinLoadsWhenItsBarIsFull) {
    // A stored 1 means that the consent pages were accepted on an earlier launch, so the splash
    // comes up without them.
    engine::Prefs::SetInt("ConsentAd", 1);
    Build<game::Consent>(false);
    Run(0.05f);
    EXPECT_TRUE(splash->activeSelf());
    // The bar is not yet full after 6.55 s but is by 7.15 s.
    Run(6.5f);
    EXPECT_LT(bar->fillAmount(), 1.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

// With nothing stored this controller opens the panel within the first frames, without the
// seven-second page that the longer flow shows first.
TEST_F(FirstRunTest, ShortTwinShowsTheConsentPanelAtOnceOnTheFirstLaunch) {
    Build<game::Consent>(false);
    Run(0.05f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(splash->activeSelf());
}

TEST_F(FirstRunTest, MediationHearsTheFormsRealAnswer) {
    // Each answer starts from nothing: a new run, empty preferences and a reset consent state.
    // Without that, the first round's refusal would be remembered and the form might not appear
    // for the second.
    for (bool agree : {false, true}) {
        NewRun();
        engine::Prefs::DeleteAll();
        services::ResetConsent();
        Make();
        world->CreateObject("Consent")->AddComponent<game::GDPRS>();
        Run(2);
        ASSERT_TRUE(services::ConsentDialog::Showing());
        // Until the player answers, mediation must be told that there is no consent.
        EXPECT_FALSE(services::MediationSdk::HasUserConsent());
        services::ConsentDialog::Answer(agree);
        Run(1);
        EXPECT_EQ(services::MediationSdk::HasUserConsent(), agree);
        // The pages' OK afterwards does not overrule the form.
        engine::Prefs::SetInt("ConsentAd", 1);
        Ads_Manager::instance->UpdateUserConsent();
        // The refusal is the telling round: the stored page flag says yes, yet the form's no must
        // stand.
        EXPECT_EQ(services::MediationSdk::HasUserConsent(), agree);
    }
}

// OpenLink reports whether it opened the address. The scheme is compared without regard to case,
// and a bare scheme with nothing after it is refused just like the other schemes in the table.
TEST_F(FirstRunTest, LinksOpenOnlyNonEmptyWebLinks) {
    engine::Application::Reset();
    struct Case {
        const char* link;
        bool opens;
    } cases[] = {{"", false}, {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"mailto:a@b.c", false},
                 {"http:", false}, {"https://example.org/privacy", true}, {"HTTP://example.org", true}};
    for (auto& c : cases) EXPECT_EQ(game::Consent::OpenLink(c.link, "test"), c.opens) << c.link;
    // Only the two web links may have reached the platform, so the refusals are checked by their
    // effect as well as by the returned value.
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 2u);
    // No remote configuration holder: the buttons do nothing rather than crash.
    auto* ctl = Build<game::AdsConsentFirstController>(true);
    ctl->PrivacyOpen();
    ctl->MoreGamesOpen();
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 2u);
}

// 12.5 goes down to 12 and 37.5 goes up to 38, since a half goes to the even neighbour; rounding
// halves up would give 13 for the first. Both inputs are exact in binary, so they really are ties.
TEST_F(FirstRunTest, LoadingAnimatorPercentRoundsHalfToEven) {
    EXPECT_EQ(game::LoadingImageAnimator::Percent(0.125f), "12%");
    EXPECT_EQ(game::LoadingImageAnimator::Percent(0.375f), "38%");
    EXPECT_EQ(game::LoadingImageAnimator::Percent(0.0f), "0%");
    EXPECT_EQ(game::LoadingImageAnimator::Percent(1.0f), "100%");
    auto* o = world->CreateObject("Loading");
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    auto* a = o->AddComponent<game::LoadingImageAnimator>();
    a->percentageText = text;
    o->SetActive(true);
    Run(1);
    EXPECT_EQ(text->text, "0%"); // no progress bar: the text is never updated
    auto* barImg = world->CreateObject("Bar")->AddComponent<engine::Image>();
    a->progressFillImage = barImg;
    // The animation starts when the object is enabled, so switching it off and on makes it begin
    // again, now with the bar in place.
    o->SetActive(false);
    o->SetActive(true);
    // Half full after 2.5 s means five seconds for the whole bar. The next wait goes past the end,
    // where the fill must stay at exactly 1 and the text at 100%.
    Run(2.5f);
    EXPECT_NEAR(barImg->fillAmount(), 0.5f, 0.01f);
    Run(5);
    EXPECT_FLOAT_EQ(barImg->fillAmount(), 1.0f);
    EXPECT_EQ(text->text, "100%");
}

} // namespace
