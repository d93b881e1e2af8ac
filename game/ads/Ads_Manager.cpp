/*
 * Prepares the ad manager's settings at start and exposes its members by name. Awake fills blank
 * ad ids from the app's settings, claims the static instance or destroys a later copy, sets
 * adsStatus from the device's memory, and turns the banner options into the ad service's own
 * values. OnDestroy gives the instance up again, and ResetSharedState puts flags, statuses and
 * times back to their starting values. Register ties enum, record, field and method names to the
 * class, so anything that reaches a member by name depends on the spellings there.
 */
#include "game/ads/Ads_Manager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "services/settings/AdIdentifiers.h"

// The manager's frame: one instance for the run, the memory gate, the second
// network's sizes and positions.
namespace game {

// Empty until the first Awake has run and again after that manager is destroyed, so code that uses
// it has to test it first.
engine::Ref<Ads_Manager> Ads_Manager::instance;

// Takes the option as a plain int, so a number outside 0 to 5 gives nullopt instead of reading
// past the table. For example, 3 gives P::Bottom.
std::optional<services::AdPosition> Ads_Manager::MapBannerPos(int v) {
    using P = services::AdPosition;
    // The order follows BannerPos as it is listed in Register, not AdPosition, which lists Bottom
    // second. A change to the order of BannerPos has to be followed here.
    static const P table[] = {P::Top, P::TopLeft, P::TopRight, P::Bottom, P::BottomLeft, P::BottomRight};
    if (v < 0 || v > 5) return std::nullopt;
    return table[v];
}

std::optional<services::AdSize> Ads_Manager::MapBannerSize(int v) {
    switch (v) {
    case 0: return services::AdSize::Standard();
    case 1: return services::AdSize::Smart();
    case 2: return services::AdSize::LeaderboardSize();
    // The width is read at the moment of the call, so a size taken in Awake does not follow a
    // later change of screen width.
    case 3: return services::AdSize::AnchoredAdaptiveFullWidth(engine::Screen::width());
    // An unknown number is passed back as "no size", which lets the caller keep the value it
    // already has.
    default: return std::nullopt;
    }
}

namespace {
// Fills a field only while it is empty, so an id that is already set wins and the settings are
// asked only for the blanks.
void Take(std::string& field, const char* section, const char* name) {
    if (field.empty()) field = services::AdIdentifiers::Get(section, name);
}
} // namespace

void Ads_Manager::Awake() {
    engine::Screen::SetSleepTimeout(-1);
    // Each MAX_ID field is looked up in section "mediation" under its own member name, so the
    // member and the key string are spelled alike.
    Take(MAX_ID.MaxSdkKey, "mediation", "MaxSdkKey");
    Take(MAX_ID.LovinBanner, "mediation", "LovinBanner");
    Take(MAX_ID.LovinBanner2, "mediation", "LovinBanner2");
    Take(MAX_ID.LovinMRec, "mediation", "LovinMRec");
    Take(MAX_ID.LovinInterstitial, "mediation", "LovinInterstitial");
    Take(MAX_ID.LovinRewarded, "mediation", "LovinRewarded");
    Take(MAX_ID.LovinAppOpen, "mediation", "LovinAppOpen");
    // The ADMOB_ID fields come from the other section, "adnetwork". The second banner and the
    // second app-open ad have ids of their own here, separate from the first ones.
    Take(ADMOB_ID.ADMOB_APP_ID, "adnetwork", "ADMOB_APP_ID");
    Take(ADMOB_ID.ADMOB_BANNER_AD_ID, "adnetwork", "ADMOB_BANNER_AD_ID");
    Take(ADMOB_ID.ADMOB_BANNER_AD_ID_2, "adnetwork", "ADMOB_BANNER_AD_ID_2");
    Take(ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID, "adnetwork", "ADMOB_MEDIUM_BANNER_AD_ID");
    Take(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, "adnetwork", "ADMOB_INTERTITIAL_AD_ID");
    Take(ADMOB_ID.ADMOB_REWARDED_AD_ID, "adnetwork", "ADMOB_REWARDED_AD_ID");
    Take(ADMOB_ID.ADMOB_AppOpen_AD_ID, "adnetwork", "ADMOB_AppOpen_AD_ID");
    Take(ADMOB_ID.ADMOB_AppOpen_AD_ID_2, "adnetwork", "ADMOB_AppOpen_AD_ID_2");
    // One for the whole run: a later copy removes itself, the first is untouched.
    if (instance && instance.Get() != this) {
        // There is no return after this, so a later copy still goes through the memory check and
        // the banner mapping below.
        engine::Destroy(gameObject());
    } else {
        // Also reached when this object already holds the place, where the assignment changes
        // nothing. DontDestroyOnLoad keeps the object alive across scene loads, so the reference
        // stays good after a scene change.
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    // The limit itself is excluded: 1024 gives NoAds and 1025 gives Ads. Both branches assign, so
    // whatever adsStatus held before is overwritten whenever Awake runs.
    if (engine::Application::systemMemorySize() > 1024) {
        engine::Log::Info("QX >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        engine::Log::Info("QX >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
    // The underscored members hold the chosen options, the plain ones the mapped form. An option
    // with no mapping leaves the plain member as it was.
    if (auto s = MapBannerSize(int(_AdmobBannerSize))) bannerSize = s;
    if (auto s = MapBannerSize(int(_AdmobBanner2Size))) banner2Size = s;
    // The optional is dereferenced only inside the if, where it is known to hold a position.
    if (auto p = MapBannerPos(int(_AdmobBannerPos))) AdmobBannerPos = *p;
    if (auto p = MapBannerPos(int(_AdmobBanner2Pos))) AdmobBanner2Pos = *p;
}

// Covers flags, statuses, the reward callback and times, but neither instance nor the ad ids, so a
// manager that holds the place keeps it and its ids through a reset.
void Ads_Manager::ResetSharedState() {
    OppenApp_Not_Shown = false;
    firstOpen = firstOpen2 = true;
    interReward = false;
    // Starts closed: the status stays NoAds until something such as the memory check in Awake sets
    // it to Ads.
    adsStatus = AdType::NoAds;
    smallBannerStatus = smallBanner2Status = mediumBannerStatus = iAdStatus = rAdStatus = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = isSmallBanner2Loaded = isMediumBannerLoaded = false;
    // Drops a callback left over from earlier, so it can no longer be called through this member.
    NotifyReward = nullptr;
    // Both times go back to the smallest value of the type, so a time taken later compares as
    // after them.
    TimeForAppOpenAds = TimeForInterAds = engine::WallClock::TimePoint::min();
    fullScreenUp_ = false;
}

void Ads_Manager::Start() {
    // Repeats two of the resets above for this object's own start, whether or not ResetSharedState
    // was called. The remaining flags and statuses are left alone.
    OppenApp_Not_Shown = false;
    interReward = false;
}

void Ads_Manager::OnDestroy() {
    // Without the check, the destruction of a later copy would clear the reference to the first
    // manager while that one is still in use.
    if (instance.Get() == this) instance = nullptr;
}

// Enums and records go in ahead of Ads_Manager itself. The strings match the member names exactly,
// odd spellings such as DisanleNoAd included, so a rename has to reach whatever uses the name as
// text.
void Ads_Manager::Register(engine::TypeRegistry& r) {
    using services::AdPosition;
    using services::MediationPosition;
    r.AddEnum<MediationPosition>("MediationPosition", {{"TopLeft", MediationPosition::TopLeft},
                                                       {"TopCenter", MediationPosition::TopCenter},
                                                       {"TopRight", MediationPosition::TopRight},
                                                       {"Centered", MediationPosition::Centered},
                                                       {"CenterLeft", MediationPosition::CenterLeft},
                                                       {"CenterRight", MediationPosition::CenterRight},
                                                       {"BottomLeft", MediationPosition::BottomLeft},
                                                       {"BottomCenter", MediationPosition::BottomCenter},
                                                       {"BottomRight", MediationPosition::BottomRight}});
    // Center can be named here, but MapBannerPos never returns it, because its table has no such
    // entry.
    r.AddEnum<AdPosition>("AdPosition", {{"Top", AdPosition::Top},
                                         {"Bottom", AdPosition::Bottom},
                                         {"TopLeft", AdPosition::TopLeft},
                                         {"TopRight", AdPosition::TopRight},
                                         {"BottomLeft", AdPosition::BottomLeft},
                                         {"BottomRight", AdPosition::BottomRight},
                                         {"Center", AdPosition::Center}});
    // Awake casts these values to int to index the table in MapBannerPos, so a new entry also
    // needs a table row and a wider range check there.
    r.AddEnum<BannerPos>("BannerPos", {{"Top", BannerPos::Top},
                                       {"TopLeft", BannerPos::TopLeft},
                                       {"TopRight", BannerPos::TopRight},
                                       {"Bottom", BannerPos::Bottom},
                                       {"BottomLeft", BannerPos::BottomLeft},
                                       {"BottomRight", BannerPos::BottomRight}});
    // A size added here also needs a case in MapBannerSize. Without one the mapping gives nullopt
    // and Awake leaves bannerSize or banner2Size unchanged.
    r.AddEnum<BannerSize>("BannerSize", {{"Small", BannerSize::Small},
                                         {"Smart", BannerSize::Smart},
                                         {"LeaderBoard", BannerSize::LeaderBoard},
                                         {"Adaptive", BannerSize::Adaptive}});
    // These are the same seven strings that Awake passes to Take. A field added here would not be
    // filled from the settings unless Awake gets a line for it too.
    r.AddRecord<MaxId>("MaxId")
        .Field("MaxSdkKey", &MaxId::MaxSdkKey)
        .Field("LovinBanner", &MaxId::LovinBanner)
        .Field("LovinBanner2", &MaxId::LovinBanner2)
        .Field("LovinMRec", &MaxId::LovinMRec)
        .Field("LovinInterstitial", &MaxId::LovinInterstitial)
        .Field("LovinRewarded", &MaxId::LovinRewarded)
        .Field("LovinAppOpen", &MaxId::LovinAppOpen);
    // The same pairing holds between these eight strings and the "adnetwork" lines in Awake.
    r.AddRecord<AdmobId>("AdmobId")
        .Field("ADMOB_APP_ID", &AdmobId::ADMOB_APP_ID)
        .Field("ADMOB_BANNER_AD_ID", &AdmobId::ADMOB_BANNER_AD_ID)
        .Field("ADMOB_BANNER_AD_ID_2", &AdmobId::ADMOB_BANNER_AD_ID_2)
        .Field("ADMOB_MEDIUM_BANNER_AD_ID", &AdmobId::ADMOB_MEDIUM_BANNER_AD_ID)
        .Field("ADMOB_INTERTITIAL_AD_ID", &AdmobId::ADMOB_INTERTITIAL_AD_ID)
        .Field("ADMOB_REWARDED_AD_ID", &AdmobId::ADMOB_REWARDED_AD_ID)
        .Field("ADMOB_AppOpen_AD_ID", &AdmobId::ADMOB_AppOpen_AD_ID)
        .Field("ADMOB_AppOpen_AD_ID_2", &AdmobId::ADMOB_AppOpen_AD_ID_2);
    // The underscored banner options are registered, but not bannerSize, banner2Size,
    // AdmobBannerPos or AdmobBanner2Pos, which Awake derives from them. The thirteen menu ads are
    // listed as separate methods, one name for each, while InterCalling goes through ShowMenuSlot
    // with a number. For ShowMaxInterstitial and ShowAdmobInterstitial the static_cast picks the
    // overload that takes no arguments, since the bare address of an overloaded member does not
    // say which one is meant.
    r.Add<Ads_Manager>("Ads_Manager")
        .Field("remoteSetting", &Ads_Manager::remoteSetting)
        .Field("MAX_ID", &Ads_Manager::MAX_ID)
        .Field("ADMOB_ID", &Ads_Manager::ADMOB_ID)
        .Field("isShowBanner", &Ads_Manager::isShowBanner)
        .Field("isDoubleBannerBanner", &Ads_Manager::isDoubleBannerBanner)
        .Field("_BannerPosition", &Ads_Manager::_BannerPosition)
        .Field("_BannerPosition2", &Ads_Manager::_BannerPosition2)
        .Field("_MRecPosition", &Ads_Manager::_MRecPosition)
        .Field("NoAdLoaded", &Ads_Manager::NoAdLoaded)
        .Field("isAdmobBanner", &Ads_Manager::isAdmobBanner)
        .Field("isAdmobMedium", &Ads_Manager::isAdmobMedium)
        .Field("isAdmobInter", &Ads_Manager::isAdmobInter)
        .Field("isAdmobRewarded", &Ads_Manager::isAdmobRewarded)
        .Field("isAdmobAppOpen", &Ads_Manager::isAdmobAppOpen)
        .Field("_AdmobBannerPos", &Ads_Manager::_AdmobBannerPos)
        .Field("_AdmobBanner2Pos", &Ads_Manager::_AdmobBanner2Pos)
        .Field("_AdmobBannerSize", &Ads_Manager::_AdmobBannerSize)
        .Field("_AdmobBanner2Size", &Ads_Manager::_AdmobBanner2Size)
        .Field("_AdmobMediumBannerPos", &Ads_Manager::_AdmobMediumBannerPos)
        .Method("InitializeMaxlovin", &Ads_Manager::InitializeMaxlovin)
        .Method("RandomLoading_Call", &Ads_Manager::RandomLoading_Call)
        .Method("UpdateUserConsent", &Ads_Manager::UpdateUserConsent)
        .Method("InitializeSmallBanner", &Ads_Manager::InitializeSmallBanner)
        .Method("InitializeSmallBanner2", &Ads_Manager::InitializeSmallBanner2)
        .Method("InitializeMediumBanner", &Ads_Manager::InitializeMediumBanner)
        .Method("InitializeInterstitialAds", &Ads_Manager::InitializeInterstitialAds)
        .Method("InitializeRewardedAds", &Ads_Manager::InitializeRewardedAds)
        .Method("InitializeAppOppen", &Ads_Manager::InitializeAppOppen)
        .Method("LoadAdmobInterstitial", &Ads_Manager::LoadAdmobInterstitial)
        .Method("LoadAdmobRewardedVideo", &Ads_Manager::LoadAdmobRewardedVideo)
        .Method("LoadAdmobAppOpenAd", &Ads_Manager::LoadAdmobAppOpenAd)
        .Method("LoadAdmobAppOpenAd2", &Ads_Manager::LoadAdmobAppOpenAd2)
        .Method("LoadAdmobSmallBanner", &Ads_Manager::LoadAdmobSmallBanner)
        .Method("LoadAdmobSmallBanner2", &Ads_Manager::LoadAdmobSmallBanner2)
        .Method("LoadAdmobMediumBanner", &Ads_Manager::LoadAdmobMediumBanner)
        .Method("LoadMaxSmallBanner", &Ads_Manager::LoadMaxSmallBanner)
        .Method("ShowMaxSmallBanner", &Ads_Manager::ShowMaxSmallBanner)
        .Method("HideMaxSmallBanner", &Ads_Manager::HideMaxSmallBanner)
        .Method("LoadMaxSmallBanner2", &Ads_Manager::LoadMaxSmallBanner2)
        .Method("ShowMaxSmallBanner2", &Ads_Manager::ShowMaxSmallBanner2)
        .Method("HideMaxSmallBanner2", &Ads_Manager::HideMaxSmallBanner2)
        .Method("LoadMaxMediumBanner", &Ads_Manager::LoadMaxMediumBanner)
        .Method("ShowMaxMediumBanner", &Ads_Manager::ShowMaxMediumBanner)
        .Method("HideMaxMediumBanner", &Ads_Manager::HideMaxMediumBanner)
        .Method("ShowSmallBanner", &Ads_Manager::ShowSmallBanner)
        .Method("HideSmallBanner", &Ads_Manager::HideSmallBanner)
        .Method("ShowMediumBanner", &Ads_Manager::ShowMediumBanner)
        .Method("HideMediumBanner", &Ads_Manager::HideMediumBanner)
        .Method("LoadAdmobBannerAd", &Ads_Manager::LoadAdmobBannerAd)
        .Method("HideAdmobSmallBanner", &Ads_Manager::HideAdmobSmallBanner)
        .Method("DestroyBannerAd", &Ads_Manager::DestroyBannerAd)
        .Method("LoadAdmobBanner2Ad", &Ads_Manager::LoadAdmobBanner2Ad)
        .Method("HideAdmobSmallBanner2", &Ads_Manager::HideAdmobSmallBanner2)
        .Method("DestroyBanner2Ad", &Ads_Manager::DestroyBanner2Ad)
        .Method("LoadMediumBannerAd", &Ads_Manager::LoadMediumBannerAd)
        .Method("ShowAdmobMediumBanner", &Ads_Manager::ShowAdmobMediumBanner)
        .Method("HideAdmobMediumBanner", &Ads_Manager::HideAdmobMediumBanner)
        .Method("DestroyMediumBannerAd", &Ads_Manager::DestroyMediumBannerAd)
        .Method("ShowGenericInterstitialAd", &Ads_Manager::ShowGenericInterstitialAd)
        .Method("FirstMenuAd", &Ads_Manager::FirstMenuAd)
        .Method("SecondMenuAd", &Ads_Manager::SecondMenuAd)
        .Method("ThirdMenuAd", &Ads_Manager::ThirdMenuAd)
        .Method("FourthMenuAd", &Ads_Manager::FourthMenuAd)
        .Method("FifthMenuAd", &Ads_Manager::FifthMenuAd)
        .Method("SixMenuAd", &Ads_Manager::SixMenuAd)
        .Method("SevenMenuAd", &Ads_Manager::SevenMenuAd)
        .Method("EightMenuAd", &Ads_Manager::EightMenuAd)
        .Method("NineMenuAd", &Ads_Manager::NineMenuAd)
        .Method("TenMenuAd", &Ads_Manager::TenMenuAd)
        .Method("ElevenMenuAd", &Ads_Manager::ElevenMenuAd)
        .Method("TwelveMenuAd", &Ads_Manager::TwelveMenuAd)
        .Method("ThirteenMenuAd", &Ads_Manager::ThirteenMenuAd)
        .Method("ShowMaxInterstitial", static_cast<void (Ads_Manager::*)()>(&Ads_Manager::ShowMaxInterstitial))
        .Method("ShowAdmobInterstitial", static_cast<void (Ads_Manager::*)()>(&Ads_Manager::ShowAdmobInterstitial))
        .Method("LoadMaxInterstitial", &Ads_Manager::LoadMaxInterstitial)
        .Method("LoadInterAd", &Ads_Manager::LoadInterAd)
        .Method("DestroyInterstitialAd", &Ads_Manager::DestroyInterstitialAd)
        .Method("setTime1ForInterAds", &Ads_Manager::setTime1ForInterAds)
        .Method("LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo)
        .Method("LoadRewardedAd", &Ads_Manager::LoadRewardedAd)
        .Method("DestroyRewardedlAd", &Ads_Manager::DestroyRewardedlAd)
        .Method("EnableNoAdLoaded", &Ads_Manager::EnableNoAdLoaded)
        .Method("DisanleNoAd", &Ads_Manager::DisanleNoAd)
        .Method("LoadAppOpen", &Ads_Manager::LoadAppOpen)
        .Method("ShowAppOpen", &Ads_Manager::ShowAppOpen)
        .Method("LoadAdmobOpenAd", &Ads_Manager::LoadAdmobOpenAd)
        .Method("LoadAdmobOpenAd2", &Ads_Manager::LoadAdmobOpenAd2)
        .Method("DestroyAppOpenAd", &Ads_Manager::DestroyAppOpenAd)
        .Method("DestroyAppOpenAd2", &Ads_Manager::DestroyAppOpenAd2)
        .Method("ShowAdmobAppOpenAd", &Ads_Manager::ShowAdmobAppOpenAd)
        .Method("ShowAdmobAppOpenAd2", &Ads_Manager::ShowAdmobAppOpenAd2)
        .Method("ShowAoopenInterClose", &Ads_Manager::ShowAoopenInterClose)
        .Method("ShowAppOpenInterAdmobClose", &Ads_Manager::ShowAppOpenInterAdmobClose)
        .Method("setTime1ForAds", &Ads_Manager::setTime1ForAds);
}

} // namespace game
