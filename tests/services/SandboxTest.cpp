/*
 * Exercises the simulated ad, consent and remote-config services through the same calls the game
 * makes. A YAML profile sets latencies, failures and the answering thread; a request returns at
 * once and its answer arrives during later world frames. Tests therefore register handlers, make
 * the request, run some simulated time and compare what was heard. Event and screen state is
 * global, while the fixture supplies a new world and the default profile per test. The remaining
 * tests cover the parsing of profiles and of the ad identifier file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "services/ServicesModule.h"
#include "services/adnetwork/AdNetworkSdk.h"
#include "services/consent/ConsentSdk.h"
#include "services/mediation/MediationSdk.h"
#include "services/remoteconfig/RemoteConfig.h"
#include "services/sandbox/Sandbox.h"
#include "services/sandbox/SandboxWorker.h"
#include "services/settings/AdIdentifiers.h"
#include "SandboxTestSupport.h"

using namespace services;

namespace {


// Each message must carry the file name, the one-based line of the offending value and the reason.
// A case lists a fragment to search for, so the rest of the wording may change; the last, broken
// YAML, pins just the file name in front.
TEST(SandboxProfileTest, BadProfilesAreRefusedWithFileLineAndWhat) {
    struct Case {
        const char* yaml;
        const char* says;
    } cases[] = {
        {"device:\n  memory_mb: lots\n", "test.yaml:2: expected a number"},
        {"device:\n  reachability: wifi\n", "test.yaml:2: 'wifi' is not one of"},
        {"mediation:\n  formats:\n    banner: {fill: [ok, maybe]}\n", "test.yaml:3: a fill step is ok, no_fill, none or error CODE"},
        {"mediation:\n  formats:\n    banner: {fill: error x}\n", "test.yaml:3: a fill step"},
        {"mediation:\n  formats:\n    popup: {fill: ok}\n", "test.yaml:3: unknown key 'popup' in mediation.formats"},
        {"mediation:\n  thread: background\n", "test.yaml:2: 'background' is not one of main, worker"},
        {"mediation:\n  latency: -1\n", "test.yaml:2: expected a number of at least 0"},
        {"remote:\n  init: maybe\n", "test.yaml:2: init is ok, fail or fail MESSAGE"},
        {"remote:\n  values: [1, 2]\n", "test.yaml:2: remote.values must be a map"},
        {"mediation:\n  formats:\n    rewarded: {paid: {value: 1, currency: DOLLAR}}\n", "test.yaml:3: a currency is a three-letter code"},
        {"adnetwork:\n  adapters:\n    - {state: ready}\n", "test.yaml:3: an adapter needs a class"},
        {"consnet: {}\n", "test.yaml:1: unknown key 'consnet' in the profile"},
        {"device: [1\n", "test.yaml:"},
    };
    for (auto& c : cases) {
        try {
            SandboxProfile::Parse(c.yaml, "test.yaml");
            // Reached when Parse did not throw, which means a bad profile was accepted.
            ADD_FAILURE() << "accepted: " << c.yaml;
        } catch (const ProfileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SandboxProfileTest, ShippedProfilesParse) {
    for (auto& entry : std::filesystem::directory_iterator(std::string(CATGAME_TEST_FIXTURES) + "/../../content/sandbox")) {
        EXPECT_NO_THROW(SandboxProfile::Load(entry.path().string())) << entry.path();
    }
    SandboxProfile p = SandboxProfile::Load(std::string(CATGAME_TEST_FIXTURES) + "/../../content/sandbox/slow-and-failing.yaml");
    EXPECT_TRUE(p.remote.initFails);
    EXPECT_EQ(p.remote.initMessage, "the services layer did not answer");
    // Held by reference because Take moves on through the steps, so the order of the four calls
    // below matters.
    auto& fill = p.mediation.Format("interstitial").fill;
    EXPECT_EQ(fill.Take().kind, FillStep::Error);
    EXPECT_EQ(fill.Take().kind, FillStep::NoFill);
    EXPECT_EQ(fill.Take().kind, FillStep::Ok);
    EXPECT_EQ(fill.Take().kind, FillStep::Ok); // the last step repeats
}

// Three loads use up the three fill steps one by one, each answered after its 0.5 s latency:
// silence at 0.4 s, an answer by 0.6 s. Code -1001 comes out as NetworkTimeout.
TEST_F(SandboxTest, MediationAnswersLaterInTurnAndOfflineAsNoNetwork) {
    Use("mediation:\n  latency: 0.5\n  formats:\n    interstitial: {fill: [no_fill, error -1001, ok]}\n");
    std::vector<std::string> heard;
    MediationSdk::Interstitial.OnAdLoadedEvent.Add([&](std::string u, MediationAdInfo) { heard.push_back("loaded " + u); });
    MediationSdk::Interstitial.OnAdLoadFailedEvent.Add(
        [&](std::string, MediationErrorInfo e) { heard.push_back(std::string("failed ") + MediationErrorCodeName(e.code)); });
    for (int i = 0; i < 3; ++i) {
        MediationSdk::LoadInterstitial("inter");
        EXPECT_EQ(heard.size(), size_t(i)); // never inside the call
        Run(0.4f);
        EXPECT_EQ(heard.size(), size_t(i)) << "before its latency";
        Run(0.2f);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"failed NoFill", "failed NetworkTimeout", "loaded inter"}));
    EXPECT_TRUE(MediationSdk::IsInterstitialReady("inter"));
    // The fill script has reached its last step, ok, which would repeat; going offline must
    // override it with NoNetwork.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    MediationSdk::LoadInterstitial("inter");
    Run(0.6f);
    EXPECT_EQ(heard.back(), "failed NoNetwork");
}

// Each network, each way the outside world can let the game down: focus comes back,
// the pause ends, and a handler whose component is gone never runs.
TEST_F(SandboxTest, FaultMatrixNeverLeavesTheGameWithoutFocusOrRunsADeadHandler) {
    // An entry is either a setting pasted into the rewarded format or one of two special words:
    // offline changes the device's reachability and worker changes the answering thread.
    const char* faults[] = {"fill: no_fill", "fill: error 3", "display: fail", "offline", "latency: 6", "worker"};
    for (const char* network : {"mediation", "adnetwork"}) {
        for (const char* fault : faults) {
            SCOPED_TRACE(std::string(network) + " / " + fault);
            std::string f = fault;
            std::string yaml = std::string(network) + ":\n";
            // For offline the section stays empty, leaving the network's defaults in force, so the
            // failure comes from reachability alone.
            if (f == "worker") yaml += "  thread: worker\n";
            else if (f != "offline") yaml += "  formats:\n    rewarded: {" + f + "}\n";
            Use(yaml);
            ResetServices();
            engine::Application::SetInternetReachability(f == "offline" ? engine::NetworkReachability::NotReachable
                                                                        : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
            engine::Application::SetFocused(true);
            // Handlers are bound to a world object. Owner lives through the round and drives the
            // ad, while Gone is destroyed before the first frame, so any handler of its that runs
            // is counted as a fault.
            auto* owner = world->CreateObject("Owner");
            auto* gone = world->CreateObject("Gone");
            int heardByGone = 0, rewards = 0;
            // Declared outside the callback so the loaded ad stays referenced during the frames in
            // which it is shown.
            std::shared_ptr<RewardedAd> ad;
            if (std::string(network) == "mediation") {
                // Shows the ad from inside its own loaded event, so the show call is also tried
                // while that event is being raised.
                MediationSdk::Rewarded.OnAdLoadedEvent.Add(owner, [](std::string u, MediationAdInfo) { MediationSdk::ShowRewardedAd(u); });
                MediationSdk::Rewarded.OnAdReceivedRewardEvent.Add(owner, [&](std::string, MediationReward, MediationAdInfo) { ++rewards; });
                for (auto* ev : {&MediationSdk::Rewarded.OnAdLoadedEvent, &MediationSdk::Rewarded.OnAdHiddenEvent})
                    ev->Add(gone, [&](std::string, MediationAdInfo) { ++heardByGone; });
                MediationSdk::Rewarded.OnAdLoadFailedEvent.Add(gone, [&](std::string, MediationErrorInfo) { ++heardByGone; });
                MediationSdk::LoadRewardedAd("rw");
            } else {
                RewardedAd::Load("rw", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, std::optional<LoadAdError>) {
                    ad = a;
                    if (ad) ad->Show([&](Reward) { ++rewards; });
                }, owner);
                RewardedAd::Load("rw", AdRequest{}, [&](std::shared_ptr<RewardedAd>, std::optional<LoadAdError>) { ++heardByGone; }, gone);
            }
            // No frame has run since the loads were requested, so their answers are still pending
            // when the object goes.
            world->DestroyImmediate(gone);
            for (int i = 0; i < 12 * 60; ++i) {
                world->Frame(kStep);
                // Frames advance simulated time only; the short sleep gives the worker thread real
                // time to deliver its answer.
                if (f == "worker") std::this_thread::sleep_for(std::chrono::microseconds(200));
                // Stands in for the player, closing an ad that has been up for more than six
                // seconds; otherwise it could hold the focus to the end of the loop.
                if (AdScreen::Current() && Sandbox::Now() - AdScreen::Current()->shownAt > 6) AdScreen::Close(true);
            }
            EXPECT_EQ(heardByGone, 0);
            EXPECT_EQ(AdScreen::Current(), nullptr);
            EXPECT_TRUE(engine::Application::isFocused());
            // A late or worker-delivered answer still leads to a shown ad and one reward. The
            // no-fill, error, display and offline rounds must pay nothing.
            bool served = f == "latency: 6" || f == "worker";
            EXPECT_EQ(rewards, served ? 1 : 0);
            // The handlers bound to this object capture locals of the round by reference, so it is
            // destroyed before those locals go out of scope.
            world->DestroyImmediate(owner);
        }
    }
}

TEST_F(SandboxTest, WorkerAnswersReachTheGameOnTheMainThreadThroughTheQueue) {
    Use("mediation:\n  thread: worker\n  init_latency: 0.1\n");
    // A default-constructed id belongs to no thread and serves as the mark for not heard yet.
    std::thread::id heardOn;
    MediationSdk::OnSdkInitializedEvent.Add([&](MediationSdkConfiguration) { heardOn = std::this_thread::get_id(); });
    MediationSdk::InitializeSdk();
    // Polls for at most 600 frames and stops at the first answer. The sleep gives the worker real
    // time, and the queued answer is handed over while the world runs a frame.
    for (int i = 0; i < 600 && heardOn == std::thread::id(); ++i) {
        world->Frame(kStep);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    // The two checks on the raising thread prove that the worker really was involved: it is
    // neither this thread nor the empty id. Without them an answer raised directly on the main
    // thread would pass.
    EXPECT_NE(SandboxWorker::LastRaiseThread(), std::this_thread::get_id());
    EXPECT_NE(SandboxWorker::LastRaiseThread(), std::thread::id());
}

TEST_F(SandboxTest, AShownAdTakesFocusUntilItClosesAndARewardPaysOnlyWhenWatched) {
    Use("mediation:\n  latency: 0.1\n  formats:\n    rewarded: {reward_after: 2}\n");
    int rewards = 0;
    std::vector<std::string> order;
    MediationSdk::Rewarded.OnAdReceivedRewardEvent.Add([&](std::string, MediationReward, MediationAdInfo) { ++rewards; });
    // Records the focus at the moment the event arrives, since game code reacting to a closed ad
    // must already have focus again.
    MediationSdk::Rewarded.OnAdHiddenEvent.Add([&](std::string, MediationAdInfo) {
        order.push_back(engine::Application::isFocused() ? "hidden after focus" : "hidden without focus");
    });
    for (bool watch : {false, true}) {
        MediationSdk::LoadRewardedAd("rw");
        Run(0.2f);
        MediationSdk::ShowRewardedAd("rw");
        Run(0.1f);
        ASSERT_NE(AdScreen::Current(), nullptr);
        EXPECT_FALSE(engine::Application::isFocused());
        // The reward is due after 2 s on screen. With the 0.1 s before it, the skipped ad is up
        // for about 1.1 s and the watched one for about 2.2 s.
        Run(watch ? 2.1f : 1.0f);
        AdScreen::Close(false);
        Run(0.1f);
        EXPECT_TRUE(engine::Application::isFocused());
    }
    EXPECT_EQ(rewards, 1); // the skipped one paid nothing
    EXPECT_EQ(order, (std::vector<std::string>{"hidden after focus", "hidden after focus"}));
}

TEST_F(SandboxTest, SecondNetworkBannerDisplaysOnceLoadedUnlessHiddenAndADestroyedAdIsSilent) {
    Use("adnetwork:\n  latency: 0.2\n");
    auto view = std::make_unique<BannerView>("b1", AdSize::Standard(), AdPosition::Bottom);
    int loaded = 0;
    view->OnBannerAdLoaded.Add([&] { ++loaded; });
    view->LoadAd(AdRequest{});
    // Hidden while the load is still pending: the answer must still be reported, but the banner
    // stays at loaded instead of shown.
    view->Hide();
    Run(0.3f);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(AdScreen::StateOf("adnetwork:banner"), "loaded");
    // Showing a loaded banner and destroying it both take effect within the call, so no frames are
    // run between these checks.
    view->Show();
    EXPECT_EQ(AdScreen::StateOf("banner"), "shown");
    view->Destroy();
    EXPECT_EQ(AdScreen::StateOf("banner"), "none");

    std::shared_ptr<InterstitialAd> inter;
    InterstitialAd::Load("i1", AdRequest{}, [&](std::shared_ptr<InterstitialAd> a, std::optional<LoadAdError>) { inter = a; });
    Run(0.3f);
    ASSERT_TRUE(inter);
    int opened = 0;
    inter->OnAdFullScreenContentOpened.Add([&] { ++opened; });
    inter->Show();
    // Destroyed before a frame could raise the opened event, so that event must be dropped, with
    // no ad screen or lost focus left behind.
    inter->Destroy();
    Run(0.3f);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(AdScreen::Current(), nullptr);
    EXPECT_TRUE(engine::Application::isFocused());
}

TEST_F(SandboxTest, RemoteFetchCachesTheLastGoodValuesForAnOfflineLaunch) {
    std::string dir = testing::TempDir() + "/sandbox_remote_cache";
    // A cache left by an earlier run would give the first offline fetch an answer, so the folder
    // starts out empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Sandbox::SetDataDir(dir);
    Use("remote:\n  latency: 0.1\n  values: {AdInterval: 45, InGameAd: true, PrivacyLink: \"https://x\"}\n");
    // Collects where each answer came from: 0 when there was neither network nor cache, 2 for a
    // fetch from the remote side, 1 for values read from the cache.
    std::vector<int> origins;
    RemoteConfigService::Instance().FetchCompleted.Add([&](ConfigResponse r) { origins.push_back(r.requestOrigin); });
    auto fetch = [&] {
        RemoteConfigService::Instance().Fetch();
        Run(0.2f);
    };
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    fetch(); // nothing cached yet
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    fetch();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    fetch();
    // Offline with no cache, then online, which also fills the cache, then offline again and
    // served from it.
    EXPECT_EQ(origins, (std::vector<int>{0, 2, 1}));
    auto& c = RemoteConfigService::Instance().appConfig();
    EXPECT_FLOAT_EQ(c.GetFloat("AdInterval", 0), 45);
    EXPECT_TRUE(c.GetBool("InGameAd", false));
    EXPECT_EQ(c.GetString("PrivacyLink", ""), "https://x");
    // This key is not in the profile, so the caller's fallback comes back.
    EXPECT_FALSE(c.GetBool("AdInter", false));
    // A torn cache file is no cache at all.
    std::ofstream(RemoteConfigService::CachePath(), std::ios::trunc) << "{\"AdInterval\": [";
    fetch();
    EXPECT_EQ(origins.back(), 0);
    // The earlier 45 must not survive in memory either: after the failed read the fallback 0 is
    // returned.
    EXPECT_FLOAT_EQ(RemoteConfigService::Instance().appConfig().GetFloat("AdInterval", 0), 0);
    // The data folder is global and the fixture's TearDown does not reset it.
    Sandbox::SetDataDir("");
}

TEST_F(SandboxTest, ConsentFormWaitsForTheAnswerAndStatusFollowsIt) {
    Use("consent: {latency: 0.1, status: required, answer: ask}\n");
    // The outer optional tells whether the callback came at all, the inner one whether it brought
    // an error.
    std::optional<std::optional<FormError>> updated;
    ConsentInformation::Update(ConsentRequestParameters{}, [&](std::optional<FormError> e) { updated = e; });
    Run(0.2f);
    ASSERT_TRUE(updated);
    EXPECT_FALSE(*updated);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    std::shared_ptr<ConsentForm> form;
    ConsentForm::Load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
    Run(0.2f);
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](std::optional<FormError>) { dismissed = true; });
    // The form has no timeout of its own here: a second passes and it is still waiting for an
    // answer.
    Run(1);
    EXPECT_FALSE(dismissed);
    EXPECT_TRUE(ConsentDialog::Showing());
    // Answer reports whether a dialog was there to take it, and the dismissal callback runs inside
    // this call, with no frame in between.
    EXPECT_TRUE(ConsentDialog::Answer(false));
    EXPECT_TRUE(dismissed);
    // Obtained means that the question was answered, not that the player agreed; UserAgreed holds
    // the choice itself.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(ConsentInformation::UserAgreed()); // answered, but declined
    // The first answer closed the dialog, so a second one finds nothing to answer and changes
    // nothing.
    EXPECT_FALSE(ConsentDialog::Answer(true));
}

} // namespace

namespace {
// A lookup of an unknown name gives an empty text instead of an error, whereas a value of the
// wrong kind stops the load with the file and line.
TEST(AdIdentifiersTest, ShippedFileLoadsAndABadOneNamesItsLine) {
    services::AdIdentifiers::Load(std::string(CATGAME_TEST_FIXTURES) + "/../../content/ads_ids.yaml");
    EXPECT_FALSE(services::AdIdentifiers::Get("mediation", "MaxSdkKey").empty());
    EXPECT_EQ(services::AdIdentifiers::Get("mediation", "Nothing"), "");
    std::string bad = testing::TempDir() + "/bad_ads_ids.yaml";
    std::ofstream(bad, std::ios::trunc) << "mediation:\n  LovinBanner: [1, 2]\n";
    try {
        services::AdIdentifiers::Load(bad);
        ADD_FAILURE() << "accepted";
    } catch (const services::ProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad_ads_ids.yaml:2: 'LovinBanner' must be a text"), std::string::npos) << e.what();
    }
    // The identifiers are held statically, so they are cleared to keep later tests from seeing
    // them.
    services::AdIdentifiers::Clear();
}
} // namespace
