/*
 * Starts the two ad networks, passes the player's consent to the mediation SDK and reports ad
 * revenue. InitializeMaxlovin starts both, and each continues from its own ready callback without
 * waiting for the other. The mediation side may wait in mediationSetupPending_ until Update sees a
 * connection, then sets up its formats. The second network starts loading when its own adapter
 * reports ready.
 */
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/PrefKeys.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/Attribution.h"
#include "services/consent/ConsentSdk.h"

// Starting both networks, their ready handlers and the mediation network's revenue.
namespace game {
namespace {
bool Offline() { return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable; }
} // namespace

// An obtained form answer wins even when it is a refusal: with the preference at 1 and
// UserAgreed() false, the result is false. With no form answer and no stored preference the result
// is false too.
bool Ads_Manager::UserConsent() {
    // The form's answer where the player gave one; else the first-run pages' OK.
    if (services::ConsentInformation::GetConsentStatus() == services::ConsentStatus::Obtained)
        return services::ConsentInformation::UserAgreed();
    return engine::Prefs::GetInt(keys::ConsentAd, 0) != 0;
}

void Ads_Manager::UpdateUserConsent() { services::MediationSdk::SetHasUserConsent(UserConsent()); }

void Ads_Manager::InitializeMaxlovin() {
    // A second start would subscribe again and set every format up twice.
    if (sdkStarter_) {
        engine::Log::Warning("Ads_Manager: the ad networks are already started; ignored");
        return;
    }
    // Claimed before any SDK call, so a repeated call stops at the test above even while the first
    // start is still in progress.
    sdkStarter_ = this;
    // Consent and the ready handler are both in place before InitializeSdk, so the SDK starts with
    // the player's choice and its ready event has a listener.
    services::MediationSdk::SetHasUserConsent(UserConsent());
    engine::Log::Info("Starting the mediation SDK");
    engine::Ref<Ads_Manager> self(this);
    services::MediationSdk::OnSdkInitializedEvent.Add(this, [self](const services::MediationSdkConfiguration&) {
        if (self) self->OnMediationReady();
    });
    services::MediationSdk::SetSdkKey(MAX_ID.MaxSdkKey);
    services::MediationSdk::InitializeSdk();
    InitializeAdmob();
}

void Ads_Manager::OnMediationReady() {
    engine::Log::Info("InitSuccess");
    if (Offline()) {
        // Set up once the device is first online, so that no ad runs without its handlers.
        mediationSetupPending_ = true;
        return;
    }
    SetUpMediationFormats();
}

void Ads_Manager::Update() {
    if (mediationSetupPending_ && !Offline()) {
        // Cleared before the setup, so later updates do not run it again and subscribe twice.
        mediationSetupPending_ = false;
        SetUpMediationFormats();
    }
}

void Ads_Manager::SetUpMediationFormats() {
    mediationSetUp_ = true;
    // The isAdmob flags decide which network sets up banners, app-open ads and the rectangle.
    // Interstitials and rewarded ads are set up here regardless, so this network's interstitial
    // can also stand in when the other misses.
    if (!isAdmobBanner) {
        InitializeSmallBanner();
        if (isDoubleBannerBanner) InitializeSmallBanner2();
    }
    if (!isAdmobAppOpen) InitializeAppOppen();
    if (!isAdmobMedium) InitializeMediumBanner();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void Ads_Manager::InitializeAdmob() {
    engine::Ref<Ads_Manager> self(this);
    services::AdNetworkSdk::Initialize(
        [self](const services::InitializationStatus& status) {
            if (self) self->OnAdmobReady(status);
        },
        this);
}

void Ads_Manager::OnAdmobReady(const services::InitializationStatus& status) {
    engine::Log::Info("QX >> Admob:Initialized");
    // Every adapter's state is logged, but of the ready ones only the network's own gets past the
    // name test in MediationAdapterConsent and starts loading.
    for (auto& [className, adapter] : status.adapterStatusMap) {
        if (adapter.initializationState == services::AdapterState::NotReady) {
            engine::Log::Info("QX >> Adapter: " + adapter.description + " not ready.Name=" + className);
        } else if (adapter.initializationState == services::AdapterState::Ready) {
            engine::Log::Info("QX >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
        }
    }
}

void Ads_Manager::MediationAdapterConsent(const std::string& AdapterClassname) {
    if (AdapterClassname.find(services::AdNetworkSdk::kOwnAdapterFragment) == std::string::npos) return;
    engine::Log::Info("QX >> Admob consent is send");
    // Must come before the loads below: LoadAdmobInterstitial, for one, returns at once while
    // isAdmobInitialized is false.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    isAdmobBanner2Initialized = true;
    engine::Log::Info("......Load calls");
    if (isAdmobBanner) {
        LoadAdmobSmallBanner();
        if (isDoubleBannerBanner) LoadAdmobSmallBanner2();
    }
    // The second app-open ad also needs its remote key, so without settings only the first is
    // loaded.
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        if (remoteSetting && remoteSetting->AdAppopen2) LoadAdmobAppOpenAd2();
    }
    if (isAdmobMedium) LoadAdmobMediumBanner();
    if (isAdmobInter) LoadAdmobInterstitial();
    if (isAdmobRewarded) LoadAdmobRewardedVideo();
}

void Ads_Manager::OnAdRevenuePaidEvent(const std::string& adUnitId, const services::MediationAdInfo& impressionData) {
    (void)adUnitId;
    services::Analytics::LogEvent("ad_impression", {
                                                       {"ad_platform", services::MediationSdk::kPlatformName},
                                                       {"ad_source", impressionData.networkName},
                                                       {"ad_unit_name", impressionData.adUnitIdentifier},
                                                       {"ad_format", impressionData.adFormat},
                                                       {"value", impressionData.revenue},
                                                       {"currency", "USD"},
                                                   });
    services::AdRevenueReport report;
    report.monetizationNetwork = impressionData.networkName;
    report.mediationNetwork = services::MediationNetworkType::SandboxMediation;
    report.revenue = impressionData.revenue;
    report.currency = "USD";
    report.extras = {{"ad_unit", impressionData.adUnitIdentifier}, {"ad_type", impressionData.adFormat}};
    services::Attribution::LogAdRevenue(report);
}

} // namespace game
