/*
 * Checks the ad manager and the remote settings against the sandboxed services: the memory gate,
 * the banner tables, the single instance, the fetch that leads to both networks starting, consent
 * and revenue reports. A probe subclass records the set-up and load calls in place of carrying
 * them out. Tests choose a profile first, then create the manager, then run frames so that the
 * delayed answers arrive, and read the log, the recorded calls and the manager's fields.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"

#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/GameModule.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "services/ServicesModule.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/Attribution.h"
#include "services/mediation/MediationSdk.h"
#include "services/sandbox/Sandbox.h"

namespace {

constexpr float kStep = 1 / 60.f;

// Records the format set-ups and loads the ready handlers reach.
class ProbeAds : public game::Ads_Manager {
public:
    // Method names in the order they were called. The overrides do not call the base class, so the
    // list is the only trace of a set-up, and tests compare its order as well as its content.
    std::vector<std::string> calls;
    std::vector<std::string> choicesAtStart;
    void InitializeSmallBanner() override { calls.push_back("SmallBanner"); }
    void InitializeSmallBanner2() override { calls.push_back("SmallBanner2"); }
    void InitializeMediumBanner() override { calls.push_back("MediumBanner"); }
    void InitializeInterstitialAds() override { calls.push_back("Interstitial"); }
    void InitializeRewardedAds() override { calls.push_back("Rewarded"); }
    void InitializeAppOppen() override { calls.push_back("AppOpen"); }
    void LoadAdmobSmallBanner() override { calls.push_back("LoadAdmobSmallBanner"); }
    void LoadAdmobSmallBanner2() override { calls.push_back("LoadAdmobSmallBanner2"); }
    void LoadAdmobAppOpenAd() override { calls.push_back("LoadAdmobAppOpenAd"); }
    void LoadAdmobAppOpenAd2() override { calls.push_back("LoadAdmobAppOpenAd2"); }
    void LoadAdmobMediumBanner() override { calls.push_back("LoadAdmobMediumBanner"); }
    void LoadAdmobInterstitial() override { calls.push_back("LoadAdmobInterstitial"); }
    void LoadAdmobRewardedVideo() override { calls.push_back("LoadAdmobRewardedVideo"); }
    using Ads_Manager::OnAdRevenuePaidEvent;
};

class AdsManagerTest : public adstest::AdsWorldTest {
protected:
    // Later keys of the same section win, so a test's own profile follows the quick defaults.
    void Profile(const std::string& yaml) { Use(yaml); }
    // The ad manager's object as the entry scene makes it.
    ProbeAds* Make(const std::string& name = "AdsManager", bool withRemote = true) {
        auto* o = world->CreateObject(name);
        auto* ads = o->AddComponent<ProbeAds>();
        if (withRemote) {
            // Manager and settings point at each other, so both must exist before they are linked.
            // Tests that need no fetch pass withRemote = false and get a manager without settings.
            auto* rc = o->AddComponent<game::RemoteConfigurationSetting>();
            rc->adsManager = ads;
            ads->remoteSetting = rc;
        }
        return ads;
    }
};

TEST_F(AdsManagerTest, MemoryGateAtExactly1024And1025) {
    // The limit itself belongs to the refusing side: 1024 gives NoAds and 1025 gives Ads. A
    // reported size of 0 is also refused.
    struct Case {
        int mb;
        game::AdType status;
        const char* line;
    } cases[] = {
        {1024, game::AdType::NoAds, "QX >> System Memory is less than or equal to 1024, Not Showing Ads"},
        {1025, game::AdType::Ads, "QX >> System Memory is greater than 1024, Showing Ads"},
        {0, game::AdType::NoAds, "QX >> System Memory is less than or equal to 1024, Not Showing Ads"},
    };
    for (auto& c : cases) {
        // The first and last case expect the same line, so without clearing, the last could pass
        // on the first one's output.
        log.Clear();
        // Must come before Make: the status is expected right after the component is added, with
        // no frame run in between.
        engine::Application::SetSystemMemorySizeOverride(c.mb);
        auto* ads = Make("Ads" + std::to_string(c.mb), false);
        EXPECT_EQ(game::Ads_Manager::adsStatus, c.status) << c.mb;
        EXPECT_TRUE(log.Contains(c.line)) << c.mb;
        EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
        // Removed at once, or the next case's manager would be a second copy and give way to this
        // one.
        world->DestroyImmediate(ads->gameObject());
    }
}

TEST_F(AdsManagerTest, BannerPositionAndSizeTables) {
    using P = services::AdPosition;
    EXPECT_EQ(game::Ads_Manager::MapBannerPos(3), P::Bottom);
    // The setting's number and the service's number differ: 3 becomes 1 and 1 becomes 2, while 0
    // and 5 stay the same. A plain cast between the two would therefore pick wrong positions.
    EXPECT_EQ(int(*game::Ads_Manager::MapBannerPos(3)), 1);
    EXPECT_EQ(int(*game::Ads_Manager::MapBannerPos(1)), 2);
    EXPECT_EQ(int(*game::Ads_Manager::MapBannerPos(0)), 0);
    EXPECT_EQ(int(*game::Ads_Manager::MapBannerPos(5)), 5);
    // A number outside the table gives an empty result, not a nearby entry.
    EXPECT_FALSE(game::Ads_Manager::MapBannerPos(7));
    EXPECT_FALSE(game::Ads_Manager::MapBannerPos(-1));
    EXPECT_FALSE(game::Ads_Manager::MapBannerSize(4));
    EXPECT_EQ(game::Ads_Manager::MapBannerSize(2)->kind, services::AdSize::Leaderboard);

    auto* o = world->CreateObject("Ads");
    // Kept inactive while the fields are set, so that activation below is the moment they are
    // mapped.
    o->SetActive(false);
    auto* ads = o->AddComponent<ProbeAds>();
    ads->_AdmobBannerPos = game::BannerPos::Bottom;
    ads->_AdmobBanner2Pos = game::BannerPos(7); // out of range: stays Top
    ads->_AdmobBannerSize = game::BannerSize::Adaptive;
    ads->_AdmobBanner2Size = game::BannerSize(9);
    o->SetActive(true);
    EXPECT_EQ(ads->BannerAdPos(), P::Bottom);
    EXPECT_EQ(ads->Banner2AdPos(), P::Top);
    EXPECT_EQ(ads->BannerAdSize()->kind, services::AdSize::AnchoredAdaptive);
    // An unknown size stays empty, whereas the unknown position above falls back to Top.
    EXPECT_FALSE(ads->Banner2AdSize());
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndLeavesTheFirst) {
    auto* first = Make();
    Run(0.1f);
    auto* second = Make("Second");
    // The newcomer does not take over even for a moment; its whole object is gone once frames have
    // run.
    EXPECT_EQ(game::Ads_Manager::instance.Get(), first);
    Run(0.1f);
    EXPECT_EQ(world->Find("Second"), nullptr);
    EXPECT_EQ(game::Ads_Manager::instance.Get(), first);
    // The second object carried its own settings component, and that one must not replace the
    // first's either.
    EXPECT_EQ(game::RemoteConfigurationSetting::instance.Get(), first->remoteSetting.Get());
    (void)second;
}

TEST_F(AdsManagerTest, OnlineFetchAppliesEveryKeyThenStartsBothNetworksAfterTheChoices) {
    std::string values = "remote:\n  values:\n";
    for (auto& k : game::RemoteConfigurationSetting::Keys()) {
        // Builds the profile from the key table, so a newly added bool key is covered without
        // touching this test. Numbers and strings are appended by hand below.
        if (std::holds_alternative<bool game::RemoteConfigurationSetting::*>(k.member)) values += std::string("    ") + k.name + ": true\n";
    }
    values += "    AdInterval: 12\n    FirstAdInterval: 7\n    PrivacyLink: \"p\"\n    MoreLink: \"m\"\n";
    Profile(values);
    auto* ads = Make();
    auto* rc = ads->remoteSetting.Get();
    EXPECT_FLOAT_EQ(rc->AdInterval, 80); // field defaults until the fetch
    EXPECT_FALSE(rc->Force_update);
    Run(0.15f);
    // Checked while the fetch has yet to be followed by any network start; the further second
    // leaves room for all the delayed answers.
    EXPECT_FALSE(log.Contains("Starting the mediation SDK"));
    Run(1.0f);
    EXPECT_TRUE(log.Contains("Services layer initialized."));
    EXPECT_TRUE(log.Contains("Using remote configuration values."));
    for (auto& k : game::RemoteConfigurationSetting::Keys())
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(rc->*m)>;
                // The table mixes bool, number and string members, and only the bool ones get this
                // check compiled in; some of the others are compared one by one below.
                if constexpr (std::is_same_v<T, bool>) EXPECT_TRUE(rc->*m) << k.name;
            },
            k.member);
    EXPECT_FLOAT_EQ(rc->AdInterval, 12);
    EXPECT_FLOAT_EQ(rc->FirstAdInterval, 7);
    EXPECT_EQ(rc->MoreLink, "m");
    EXPECT_TRUE(ads->isAdmobBanner && ads->isAdmobMedium && ads->isAdmobInter && ads->isAdmobRewarded && ads->isAdmobAppOpen);
    EXPECT_TRUE(log.Contains("InitSuccess"));
    EXPECT_TRUE(log.Contains("QX >> Admob:Initialized"));
    EXPECT_TRUE(ads->IsAdmobInitialized());
    EXPECT_TRUE(log.Contains("Fetched value for 'someKey': defaultValue"));
    // All five choices on the second network: mediation still sets up its interstitial and rewarded.
    std::vector<std::string> want = {"Interstitial", "Rewarded", "LoadAdmobSmallBanner", "LoadAdmobAppOpenAd", "LoadAdmobAppOpenAd2",
                                     "LoadAdmobMediumBanner", "LoadAdmobInterstitial", "LoadAdmobRewardedVideo"};
    // Compares the whole list, so a missing, extra or reordered call fails.
    EXPECT_EQ(ads->calls, want);
}

TEST_F(AdsManagerTest, OfflineFirstLaunchGetsDefaultsYetStartsTheNetworks) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto* ads = Make();
    ads->isDoubleBannerBanner = true;
    auto* rc = ads->remoteSetting.Get();
    rc->InGameAd = true; // a scene value holds only until the fetch
    Run(1.2f);
    EXPECT_TRUE(log.Contains("Using default configuration values."));
    EXPECT_FALSE(rc->InGameAd);
    // 0, not the field default of 80: the offline defaults overwrite the fields as well.
    EXPECT_FLOAT_EQ(rc->AdInterval, 0);
    EXPECT_FLOAT_EQ(rc->FirstAdInterval, 0);
    EXPECT_EQ(rc->PrivacyLink, "");
    EXPECT_TRUE(log.Contains("InitSuccess"));
    EXPECT_TRUE(log.Contains("QX >> Admob:Initialized"));
    // Offline at the mediation ready: nothing is set up until the device is online.
    EXPECT_TRUE(std::find(ads->calls.begin(), ads->calls.end(), "Interstitial") == ads->calls.end());
    EXPECT_FALSE(ads->MediationSetUp());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Run(0.1f);
    // A second trip offline and back must not repeat the set-up, which is why each name appears
    // just once in the expected list.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Run(0.1f);
    std::vector<std::string> mediation;
    // The second network's loads are recorded in the same list, so names starting with "Load" are
    // left out to compare the mediation set-up alone.
    for (auto& c : ads->calls)
        if (c.rfind("Load", 0) != 0) mediation.push_back(c);
    EXPECT_EQ(mediation, (std::vector<std::string>{"SmallBanner", "SmallBanner2", "AppOpen", "MediumBanner", "Interstitial", "Rewarded"}));
}

TEST_F(AdsManagerTest, MissingKeysReadAsGetterDefaultsAndAnOddOriginLogsNothing) {
    Profile("remote:\n  origin: 7\n  values: {InGameAd: true}\n");
    auto* ads = Make();
    Run(1.2f);
    auto* rc = ads->remoteSetting.Get();
    EXPECT_TRUE(rc->InGameAd);
    EXPECT_FLOAT_EQ(rc->AdInterval, 0); // not 80
    EXPECT_FLOAT_EQ(rc->FirstAdInterval, 0); // not 30
    // This ending is shared by the "Using remote" and "Using default" lines, so one check rules
    // out both.
    EXPECT_FALSE(log.Contains("configuration values."));
    EXPECT_TRUE(log.Contains("InitSuccess"));
}

TEST_F(AdsManagerTest, ServicesLayerFailureIsOneErrorLineAndTheRestGoesOn) {
    Profile("remote:\n  init: fail the layer fell over\n  values: {InGameAd: true}\n");
    auto* ads = Make();
    Run(1.2f);
    int errors = 0;
    // The comparison adds 1 for each error line and 0 for the rest.
    for (auto& l : log.Lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Services layer failed to initialize: the layer fell over"));
    // The fetched value still arrives, so the failed layer does not stop the fetch or, below, the
    // mediation start.
    EXPECT_TRUE(ads->remoteSetting->InGameAd);
    EXPECT_TRUE(log.Contains("InitSuccess"));
}

TEST_F(AdsManagerTest, OneStartPerRunWhateverTheCopies) {
    auto* ads = Make();
    // A second settings component aimed at the same manager, which must not cause another fetch or
    // start.
    auto* extra = world->CreateObject("Extra")->AddComponent<game::RemoteConfigurationSetting>();
    extra->adsManager = ads;
    Run(1.2f);
    ads->InitializeMaxlovin(); // a stray second start
    Run(0.5f);
    auto recorded = services::Sandbox::Recorded();
    auto count = [&](const std::string& name) {
        // The closing quote is part of the search text, so counting "Initialize" does not also
        // count "InitializeSdk".
        return std::count_if(recorded.begin(), recorded.end(), [&](const std::string& l) { return l.find("\"name\":\"" + name + "\"") != std::string::npos; });
    };
    EXPECT_EQ(count("FetchConfigs"), 1);
    EXPECT_EQ(count("InitializeSdk"), 1);
    EXPECT_EQ(count("Initialize"), 1);
    EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), "Interstitial"), 1);
    EXPECT_EQ(game::RemoteConfigurationSetting::instance.Get(), ads->remoteSetting.Get());
}

TEST_F(AdsManagerTest, ConsentReportedIsTheRealOutcome) {
    Make();
    Run(1.2f);
    EXPECT_FALSE(services::MediationSdk::HasUserConsent()); // nobody has agreed yet
    engine::Prefs::SetInt("ConsentAd", 1);
    // The stored choice reaches the mediation SDK through this call, so changing the preference is
    // followed by an explicit update.
    game::Ads_Manager::instance->UpdateUserConsent();
    EXPECT_TRUE(services::MediationSdk::HasUserConsent());
}

TEST_F(AdsManagerTest, OnlyTheNetworksOwnAdapterMakesItUsable) {
    // The foreign adapter is ready and the network's own is not, so a check for any ready adapter
    // would wrongly pass.
    Profile("adnetwork:\n  adapters:\n    - {class: other.MediationAdapter, state: ready, description: Ready}\n"
            "    - {class: services.adnetwork.AdNetworkSdk, state: not_ready, description: Timeout}\n");
    auto* ads = Make();
    Run(1.2f);
    EXPECT_FALSE(ads->IsAdmobInitialized());
    EXPECT_TRUE(log.Contains("QX >> Adapter: other.MediationAdapter is initialized."));
    EXPECT_TRUE(log.Contains("QX >> Adapter: Timeout not ready.Name=services.adnetwork.AdNetworkSdk"));
    EXPECT_FALSE(log.Contains("QX >> Admob consent is send"));
}

TEST_F(AdsManagerTest, OnePaidImpressionIsOneEventAndOneRevenueReportInUsd) {
    auto* ads = Make("Ads", false);
    services::MediationAdInfo info{"unit-7", "INTER", "SomeExchange", "", 0.0125};
    // Called directly, without frames or a loaded ad; ProbeAds makes the handler public for this.
    ads->OnAdRevenuePaidEvent("unit-7", info);
    auto& events = services::Analytics::Events();
    // An assertion that stops the test, because the lines below index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    std::vector<std::string> names;
    for (auto& p : events[0].params) names.push_back(p.name);
    // The order counts too: the checks below read source, value and currency by their positions 1,
    // 4 and 5.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(std::get<std::string>(events[0].params[1].value), "SomeExchange");
    EXPECT_DOUBLE_EQ(std::get<double>(events[0].params[4].value), 0.0125);
    EXPECT_EQ(std::get<std::string>(events[0].params[5].value), "USD");
    auto& reports = services::Attribution::Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].currency, "USD");
    EXPECT_EQ(reports[0].monetizationNetwork, "SomeExchange");
    EXPECT_EQ(reports[0].extras.at("ad_unit"), "unit-7");
    EXPECT_EQ(reports[0].extras.at("ad_type"), "INTER");
}

} // namespace
