/*
 * Runs Ads_Manager's small banners and medium rectangles in a simulated ad world and checks what
 * the player would see. A test writes remote keys through Profile, builds a manager with Make, and
 * lets simulated time pass so that start-up and loads can finish. Then it enables or disables
 * trigger objects, or calls the manager directly. Results are read from three places: the views on
 * AdScreen, the captured log, and the status fields that are static on Ads_Manager and so are
 * shared by its instances.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"

#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/GameModule.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/BannerAdz.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "services/ServicesModule.h"
#include "services/mediation/MediationSdk.h"
#include "services/sandbox/Sandbox.h"
#include "services/settings/AdIdentifiers.h"

namespace {

constexpr float kStep = 1 / 60.f;
using game::Ads_Manager;

class BannersTest : public adstest::AdsWorldTest {
protected:
    // The values go inside a flow-style YAML map, so they must be comma-separated pairs. The
    // second argument is appended after that line as top-level YAML and so must bring its own
    // keys, such as an adnetwork block.
    void Profile(const std::string& values, const std::string& more = "") { Use("remote: {latency: 0.1, values: {" + values + "}}\n" + more); }
    // The object stays inactive until both components are linked to each other and the banner
    // options are set, so code that runs on activation finds a complete setup. The two positions
    // differ, which lets the expected strings tell the first mediation banner from the second.
    Ads_Manager* Make(const std::string& name = "AdsManager") {
        auto* o = world->CreateObject(name);
        o->SetActive(false);
        auto* ads = o->AddComponent<Ads_Manager>();
        auto* rc = o->AddComponent<game::RemoteConfigurationSetting>();
        rc->adsManager = ads;
        ads->remoteSetting = rc;
        ads->isShowBanner = true;
        ads->isDoubleBannerBanner = true;
        ads->_BannerPosition = services::MediationPosition::BottomCenter;
        ads->_BannerPosition2 = services::MediationPosition::TopCenter;
        o->SetActive(true);
        return ads;
    }
    // "network format unit@position" of every visible view, in creation order.
    static std::vector<std::string> Visible() {
        std::vector<std::string> out;
        // Hidden views are skipped, so a view that is loaded but not shown does not appear in the
        // list. Tests compare the whole vector, which makes creation order part of what they
        // check.
        for (auto& b : services::AdScreen::Banners())
            if (b.visible) out.push_back(b.network + " " + b.format + " " + b.unit + "@" + b.position);
        return out;
    }
};

// Which banner shows where, on which network, from the remote keys and the reachability.
TEST_F(BannersTest, RemoteKeysAndReachabilityDecideWhatShowsWhere) {
    struct Case {
        const char* name;
        const char* values;
        bool online;
        std::vector<std::string> afterBanners; // visible once the banner trigger is enabled
        std::vector<std::string> afterMrec;    // and once the medium-rectangle trigger is too
    } cases[] = {
        {"mediation banner", "AdBanner: true", true, {"mediation banner sandbox-mediation-banner@bottom_center"}, {}},
        {"both mediation banners", "AdBanner: true, AdBanner2: true", true,
         {"mediation banner sandbox-mediation-banner@bottom_center", "mediation banner sandbox-mediation-banner-2@top_center"}, {}},
        {"adaptive keeps one", "AdBanner: true, AdBanner2: true, AdBannerAdaptive: true", true,
         {"mediation banner sandbox-mediation-banner@bottom_center"}, {}},
        {"second network banner", "AdBanner: true, AdmobBanner: true", true, {"adnetwork banner sandbox-adnetwork-banner@top"}, {}},
        {"banners off", "AdBanner: false", true, {}, {}},
        // The second banner answers to its own key only, as the banner-on key does not gate it.
        {"second banner alone", "AdBanner: false, AdBanner2: true", true, {"mediation banner sandbox-mediation-banner-2@top_center"}, {}},
        {"offline", "AdBanner: true, AdMrec: true", false, {}, {}},
        {"mediation mrec on show only", "AdMrec: true", true, {}, {"mediation mrec sandbox-mediation-mrec@bottom_left"}},
        {"second network mrec", "AdMrec: true, AdmobMediumBanner: true", true, {}, {"adnetwork mrec sandbox-adnetwork-mrec@bottom"}},
    };
    // Each case sets its keys and reachability before Make, so the manager starts under those
    // conditions. The 2.5 s cover the 0.1 s remote delay and the loads that follow it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Profile(c.values);
        NewRun();
        engine::Application::SetInternetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                              : engine::NetworkReachability::NotReachable);
        Make();
        Run(2.5f);
        auto* trigger = world->CreateObject("Banner");
        // The trigger is assembled while inactive and then activated, so being enabled is a
        // separate step that happens with the component already in place.
        trigger->SetActive(false);
        trigger->AddComponent<game::BannerAdz>();
        trigger->SetActive(true);
        Run(0.5f);
        EXPECT_EQ(Visible(), c.afterBanners);
        auto* mrec = world->CreateObject("Settings");
        mrec->SetActive(false);
        mrec->AddComponent<game::ShowMediumRectangle>();
        mrec->SetActive(true);
        Run(0.5f);
        // The rectangle is expected in addition to the banners and after them, because its view
        // becomes visible without replacing theirs. Where afterMrec is empty, enabling the trigger
        // must change nothing, as in the offline case.
        auto want = c.afterBanners;
        want.insert(want.end(), c.afterMrec.begin(), c.afterMrec.end());
        EXPECT_EQ(Visible(), want);
        mrec->SetActive(false);
        Run(0.1f);
        EXPECT_EQ(Visible(), c.afterBanners) << "the medium rectangle goes with its trigger";
    }
}

// Both units report through the same Banner events, so a handler has to compare the unit id before
// it changes its own flag.
TEST_F(BannersTest, EachMediationHandlerHearsOnlyItsOwnUnit) {
    Profile("AdBanner: true, AdBanner2: true");
    auto* ads = Make();
    Run(2.5f);
    // Both flags must be true first; otherwise the false flag below could simply mean that the
    // second banner had not loaded yet.
    ASSERT_TRUE(ads->BannerLoadedFlag());
    ASSERT_TRUE(ads->Banner2LoadedFlag());
    // The failure is raised by hand with the second unit's id, so only the second flag may fall.
    services::MediationSdk::Banner.OnAdLoadFailedEvent.Raise(ads->MAX_ID.LovinBanner2, services::MediationErrorInfo{204, "No fill"});
    EXPECT_TRUE(ads->BannerLoadedFlag());
    EXPECT_FALSE(ads->Banner2LoadedFlag());
    // Revenue of the second unit still reaches the report.
    services::MediationSdk::Banner.OnAdRevenuePaidEvent.Raise(ads->MAX_ID.LovinBanner2,
                                                              services::MediationAdInfo{ads->MAX_ID.LovinBanner2, "BANNER", "X", "", 0.001});
    EXPECT_TRUE(log.Contains("analytics event ad_impression"));
}

TEST_F(BannersTest, HidingNeedsNoNetwork) {
    Profile("AdMrec: true");
    Make();
    Run(2.5f);
    auto* mrec = world->CreateObject("Settings");
    // OnEnable is called directly here. The count of exactly one below also shows that this leaves
    // a single visible view.
    mrec->AddComponent<game::ShowMediumRectangle>()->OnEnable();
    Run(0.1f);
    ASSERT_EQ(Visible().size(), 1u);
    // The connection goes only after the rectangle is up. No frame runs between the deactivation
    // and the check, so the hiding must happen inside the disable call and must not depend on
    // reachability.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    mrec->SetActive(false);
    EXPECT_TRUE(Visible().empty());
}

TEST_F(BannersTest, SecondNetworkViewsStatusesPaidLineAndTeardown) {
    Profile("AdBanner: true, AdmobBanner: true, AdMrec: true, AdmobMediumBanner: true");
    auto* ads = Make();
    ads->_AdmobBannerSize = game::BannerSize(9); // no such size: the standard banner, not a load that never ends
    Run(2.5f);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, game::AdLoadingStatus::Loaded);
    EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
    EXPECT_EQ(Ads_Manager::mediumBannerStatus, game::AdLoadingStatus::Loaded);
    EXPECT_EQ(services::AdScreen::StateOf("adnetwork:mrec"), "loaded") << "always hidden until shown";
    bool paidLine = false;
    // Lines are compared whole, so a log line that merely contains this text does not count.
    for (auto& l : log.Lines()) paidLine = paidLine || l.text == "Banner ad received a paid event. (currency: USD, value: 1500";
    EXPECT_TRUE(paidLine);
    // A copy that removes itself leaves the live manager's shared state alone.
    Make("Copy");
    Run(0.1f);
    EXPECT_EQ(world->Find("Copy"), nullptr);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, game::AdLoadingStatus::Loaded);
    EXPECT_TRUE(Ads_Manager::isSmallBannerLoaded);
    // Disabling the live manager takes the small banners down, not the medium rectangle.
    log.Clear();
    // Only the component is disabled, not its object. The small banner's status and loaded flag
    // must be reset in the same call, as no frame follows before they are read.
    ads->SetEnabled(false);
    EXPECT_TRUE(log.Contains("QX >> Admob:smallBanner : Destroyed"));
    EXPECT_EQ(Ads_Manager::smallBannerStatus, game::AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
    EXPECT_TRUE(ads->IsMediumBannerAdAvailable());
    EXPECT_FALSE(ads->IsBannerAdAvailable());
}

// Covers ShowSmallBanner in two states: with no view yet, where it asks for a load, and with a
// view whose load failed, where it only shows that view.
TEST_F(BannersTest, ShowBeforeAnyViewRequestsTheLoadAndAFailedViewStays) {
    Profile("AdBanner: false, AdmobBanner: true", "adnetwork: {formats: {banner: {fill: no_fill}}}\n");
    auto* ads = Make();
    ads->isShowBanner = false;
    Run(2.5f);
    EXPECT_FALSE(ads->IsBannerAdAvailable()); // AdBanner was off at the ready time
    // The flag is changed straight on the settings object after start-up, so the call below is the
    // first to find banners allowed while no view exists.
    ads->remoteSetting->AdBanner = true;
    ads->ShowSmallBanner();
    EXPECT_TRUE(log.Contains("QX >> Admob:smallBanner: No Ad Loaded"));
    EXPECT_TRUE(log.Contains("QX >> Admob:smallBanner:LoadRequest"));
    // Half a second is enough for the no_fill answer to arrive and turn the status into
    // NoInventory.
    Run(0.5f);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, game::AdLoadingStatus::NoInventory);
    EXPECT_TRUE(log.Contains("QX >> Admob:smallBanner:NoInventory :: No fill."));
    EXPECT_TRUE(Visible().empty()) << "hidden right after its load started";
    log.Clear();
    ads->ShowSmallBanner();
    EXPECT_FALSE(log.Contains("LoadRequest")) << "a view exists, even an empty one";
    // Visibility belongs to the view, not to its content: the count is one although no ad was ever
    // filled.
    EXPECT_EQ(Visible().size(), 1u);
}

} // namespace
