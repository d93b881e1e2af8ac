/*
 * Creates, loads, shows, hides and destroys the second network's banner views, one slot for each
 * of two small banners and one for the medium rectangle. A load request checks its conditions,
 * marks the slot Loading and passes the unit id to a loader that builds a fresh view; the view's
 * callbacks later turn the status into Loaded or NoInventory. A show request uses the view if
 * there is one and otherwise falls back to a load request. The manager object owns the views, but
 * the statuses and loaded flags are static, so several copies of the manager would share them.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/Ads_ManagerFullScreen.h"
#include "game/ads/RemoteConfigurationSetting.h"

// The second network's two small banners and medium rectangle: one view per load, the
// old one destroyed, with shared load statuses.
namespace game {
namespace {

bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }
void Info(const std::string& s) { engine::Log::Info(s); }

// The log lines of one view.
struct Lines {
    // The tables below fill these fields by position, so a new or moved field must be changed in
    // the same place in all three tables.
    const char *noRequest, *loadRequest, *destroyed, *loaded, *noInventory, *displayed, *displayedImpression, *click,
        *opening, *closed, *paid, *showCall, *hidePrevious, *willDisplay, *noAd, *hide;
};
const Lines kBanner{"QX >> Admob:smallBanner: No Request Generated", "QX >> Admob:smallBanner:LoadRequest",
                    "QX >> Admob:smallBanner : Destroyed", "QX >> Admob:smallBanner:Loaded.", "QX >> Admob:smallBanner:NoInventory :: ",
                    "QX >> Admob:smallBanner:Displayed", "QX >> Admob:smallBanner:Displayed recorded an impression",
                    "QX >> Admob:smallBanner : Click.", "QX >> Admob:smallBanner : Opening.", "QX >> Admob:smallBanner : Closed.",
                    "Banner ad received a paid event.", "QX >> Admob:smallBanner:ShowCall", "QX >> Admob:smallBanner:Hide Previous",
                    "QX >> Admob:smallBanner:WillDisplay", "QX >> Admob:smallBanner: No Ad Loaded", "QX >> Admob:smallBanner:Hide"};
const Lines kBanner2{"QX >> Admob:smallBanner2: No Request Generated", "QX >> Admob:smallBanner2:LoadRequest",
                     "QX >> Admob:smallBanner2 : Destroyed", "QX >> Admob:smallBanner2:Loaded.", "QX >> Admob:smallBanner2:NoInventory :: ",
                     "QX >> Admob:smallBanner2:Displayed", "QX >> Admob:smallBanner2:Displayed recorded an impression",
                     "QX >> Admob:smallBanner2 : Click.", "QX >> Admob:smallBanner2 : Opening.", "QX >> Admob:smallBanner2 : Closed.",
                     "Banner2 ad received a paid event.", "QX >> Admob:smallBanner2:ShowCall", "QX >> Admob:smallBanner2:Hide Previous",
                     "QX >> Admob:smallBanner2:WillDisplay", "QX >> Admob:smallBanner2: No Ad Loaded", "QX >> Admob:smallBanner2:Hide"};
// The two null entries are the texts the rectangle's paths do not log. Info builds a std::string,
// which must not be made from a null pointer, so give an entry a text before logging it.
const Lines kMedium{nullptr, "QX >> Admob:mediumBanner:LoadRequest", "QX >> Admob: Medium Banner Ad Destroyed.",
                    "QX >> Admob:mediumBanner:Loaded.", "QX >> Admob:mediumBanner:NoInventory :: ", "QX >> Admob:mediumBanner:Displayed",
                    "QX >> Admob:mediumBanner:Displayed recorded an impression", "QX >> Admob:mediumBanner : Click.",
                    "QX >> Admob:mediumBanner : Opening.", "QX >> Admob:mediumBanner : Closed.", "mediumBanner received a paid event.",
                    "QX >> Admob:MediumBanner:ShowCall", nullptr, "QX >> Admob:MediumBanner:WillDisplay",
                    "QX >> Admob: MediumBanner: No Ad Loaded", "QX >> Admob:mediumbanner:Hide"};

using fullscreen::PaidLine;

// The lambdas keep references to lines, status and loaded, so those must outlive the view. The
// callers pass namespace constants and static members, which do.
void Attach(services::BannerView& view, const Lines& lines, AdLoadingStatus& status, bool& loaded, const engine::Object* owner) {
    view.OnBannerAdLoaded.Add(owner, [&lines, &status, &loaded] {
        Info(lines.loaded);
        status = AdLoadingStatus::Loaded;
        loaded = true;
    });
    // NoInventory together with a cleared flag is what lets the next load request through: the
    // request methods refuse only Loading and an already loaded slot.
    view.OnBannerAdLoadFailed.Add(owner, [&lines, &status, &loaded](services::LoadAdError e) {
        Info(lines.noInventory + e.GetMessage());
        status = AdLoadingStatus::NoInventory;
        loaded = false;
    });
    view.OnAdImpressionRecorded.Add(owner, [&lines] {
        Info(lines.displayed);
        Info(lines.displayedImpression);
    });
    view.OnAdClicked.Add(owner, [&lines] { Info(lines.click); });
    view.OnAdFullScreenContentOpened.Add(owner, [&lines] { Info(lines.opening); });
    view.OnAdFullScreenContentClosed.Add(owner, [&lines] { Info(lines.closed); });
    view.OnAdPaid.Add(owner, [&lines](services::AdValue v) { Info(PaidLine(lines.paid, v)); });
}

} // namespace

// ---- load requests

void Ads_Manager::LoadAdmobSmallBanner() {
    // Loading keeps a second request from replacing a view that still waits for its answer.
    // NotLoaded and NoInventory both pass, so after a failed load the slot can simply be asked for
    // again.
    if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) {
        Info(kBanner.noRequest);
        return;
    }
    if (!Reachable() || !remoteSetting || !remoteSetting->AdBanner) return;
    Info(kBanner.loadRequest);
    // Set before the loader runs, so a callback that answers early overwrites Loading. In the
    // other order Loading could overwrite the answer and block later requests.
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void Ads_Manager::LoadAdmobSmallBanner2() {
    if (!isAdmobInitialized || isSmallBanner2Loaded || smallBanner2Status == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) {
        Info(kBanner2.noRequest);
        return;
    }
    // The second banner has a further condition: with AdBannerAdaptive on it is neither loaded nor
    // shown, even if AdBanner2 is on.
    if (!Reachable() || !remoteSetting || !remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    Info(kBanner2.loadRequest);
    smallBanner2Status = AdLoadingStatus::Loading;
    LoadAdmobBanner2Ad(ADMOB_ID.ADMOB_BANNER_AD_ID_2);
}

void Ads_Manager::LoadAdmobMediumBanner() {
    // This refusal is silent, as kMedium has no text for it.
    if (!isAdmobInitialized || isMediumBannerLoaded || mediumBannerStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
    if (!Reachable() || !remoteSetting || !remoteSetting->AdMrec) return;
    Info(kMedium.loadRequest);
    mediumBannerStatus = AdLoadingStatus::Loading;
    LoadMediumBannerAd(ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID);
}

// ---- new views; a size outside the mapping takes the standard banner, so a load never hangs

void Ads_Manager::LoadAdmobBannerAd(const std::string& ID) {
    if (banner) DestroyBannerAd();
    // Size and position are fixed from the manager's fields at this moment. A later SetBannerPos
    // reaches an existing view only through the next show.
    banner = std::make_unique<services::BannerView>(ID, bannerSize.value_or(services::AdSize::Standard()), AdmobBannerPos);
    // Handlers go on before LoadAd so that no result can arrive unheard.
    Attach(*banner, kBanner, smallBannerStatus, isSmallBannerLoaded, this);
    banner->LoadAd(CreateAdRequest());
    // A banner view appears by itself once its ad has loaded, so it is hidden here unless banners
    // are currently wanted on screen.
    if (!isShowBanner) banner->Hide();
}

void Ads_Manager::LoadAdmobBanner2Ad(const std::string& ID) {
    if (banner2) DestroyBanner2Ad();
    banner2 = std::make_unique<services::BannerView>(ID, banner2Size.value_or(services::AdSize::Standard()), AdmobBanner2Pos);
    Attach(*banner2, kBanner2, smallBanner2Status, isSmallBanner2Loaded, this);
    banner2->LoadAd(CreateAdRequest());
    if (!isShowBanner) banner2->Hide();
}

void Ads_Manager::LoadMediumBannerAd(const std::string& ID) {
    if (mediumbanner) DestroyMediumBannerAd();
    mediumbanner = std::make_unique<services::BannerView>(ID, services::AdSize::MediumRect(), _AdmobMediumBannerPos);
    Attach(*mediumbanner, kMedium, mediumBannerStatus, isMediumBannerLoaded, this);
    mediumbanner->LoadAd(CreateAdRequest());
    // Unlike the small banners, the rectangle ignores isShowBanner and starts hidden after each
    // load; ShowAdmobMediumBanner is what reveals it.
    mediumbanner->Hide();
}

void Ads_Manager::DestroyBannerAd() {
    // Calling this with no view does nothing, so it may be repeated. Only the view goes: the
    // shared status and loaded flag are left to the caller, as OnDisable does for the small
    // banners.
    if (!banner) return;
    Info(kBanner.destroyed);
    banner->Destroy();
    banner.reset();
}
void Ads_Manager::DestroyBanner2Ad() {
    if (!banner2) return;
    Info(kBanner2.destroyed);
    banner2->Destroy();
    banner2.reset();
}
void Ads_Manager::DestroyMediumBannerAd() {
    if (!mediumbanner) return;
    Info(kMedium.destroyed);
    mediumbanner->Destroy();
    mediumbanner.reset();
}

// ---- shows and hides

void Ads_Manager::ShowAdmobSmallBanner() {
    // Two set-up flags are needed: one for the SDK and one for this banner format.
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
    if (!Reachable() || !remoteSetting || !remoteSetting->AdBanner) return;
    Info(kBanner.showCall);
    // The test is on the view, not on isSmallBannerLoaded, so a view whose ad is still loading is
    // shown too. Without a view this call only starts a load, and isShowBanner then decides in
    // LoadAdmobBannerAd whether the new banner stays visible.
    if (banner) {
        Info(kBanner.hidePrevious);
        banner->Hide();
        Info(kBanner.willDisplay);
        banner->Show();
        // SetBannerPos changes only the stored position, so the live view is moved here.
        banner->SetPosition(AdmobBannerPos);
    } else {
        Info(kBanner.noAd);
        LoadAdmobSmallBanner();
    }
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos position) {
    // The same conditions as in the plain overload are checked first, so a refused call leaves the
    // stored position unchanged.
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
    if (!Reachable() || !remoteSetting || !remoteSetting->AdBanner) return;
    SetBannerPos(position);
    ShowAdmobSmallBanner();
}

void Ads_Manager::ShowAdmobSmallBanner2() {
    if (!isAdmobBanner2Initialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
    if (!Reachable() || !remoteSetting || !remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    Info(kBanner2.showCall);
    if (banner2) {
        Info(kBanner2.hidePrevious);
        banner2->Hide();
        Info(kBanner2.willDisplay);
        banner2->Show();
        banner2->SetPosition(AdmobBanner2Pos);
    } else {
        Info(kBanner2.noAd);
        LoadAdmobSmallBanner2();
    }
}

void Ads_Manager::ShowAdmobSmallBanner2(BannerPos position) {
    if (!isAdmobBanner2Initialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
    if (!Reachable() || !remoteSetting || !remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    // Stored before the show, so it serves both outcomes: an existing view is moved to it, and a
    // newly loaded one is built with it.
    SetBanner2Pos(position);
    ShowAdmobSmallBanner2();
}

void Ads_Manager::ShowAdmobMediumBanner() {
    // The rectangle has no set-up flag of its own and shares the first small banner's.
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
    try {
        if (!Reachable() || !remoteSetting || !remoteSetting->AdMrec) return;
        Info(kMedium.showCall);
        if (mediumbanner) {
            Info(kMedium.willDisplay);
            mediumbanner->Show();
            mediumbanner->SetPosition(_AdmobMediumBannerPos);
        } else {
            Info(kMedium.noAd);
            LoadAdmobMediumBanner();
        }
    } catch (const std::exception& e) {
        // A std::exception from the SDK or from the fallback load ends here as a log line and does
        // not reach the caller.
        Info(std::string("Medium Banner Error: ") + e.what());
    }
}

void Ads_Manager::HideAdmobSmallBanner() {
    // Hiding keeps the view and its ad, so a later show needs no new load. Without a view there is
    // nothing to do.
    if (!banner) return;
    Info(kBanner.hide);
    banner->Hide();
}
void Ads_Manager::HideAdmobSmallBanner2() {
    if (!banner2) return;
    Info(kBanner2.hide);
    banner2->Hide();
}
void Ads_Manager::HideAdmobMediumBanner() {
    if (!mediumbanner) return;
    Info(kMedium.hide);
    mediumbanner->Hide();
}

void Ads_Manager::SetBannerPos(BannerPos Pos) {
    // A value outside the table keeps the last good position. For example, BannerPos::Bottom is 3
    // and is mapped, while a cast 7 gives nullopt and changes nothing.
    if (auto p = MapBannerPos(int(Pos))) AdmobBannerPos = *p;
}
void Ads_Manager::SetBanner2Pos(BannerPos Pos) {
    if (auto p = MapBannerPos(int(Pos))) AdmobBanner2Pos = *p;
}

// Teardown: the small banners go with a disabled manager. A copy that removed itself
// leaves the live manager's shared statuses and flags alone.
void Ads_Manager::OnDisable() {
    // The views belong to this object, so they go whichever copy is being disabled.
    DestroyBannerAd();
    DestroyBanner2Ad();
    // With no live instance left, the shared state is still cleared below.
    if (instance && instance.Get() != this) return;
    // Statuses and flags are cleared together because either a stale Loading or a stale loaded
    // flag would make the load requests refuse once the manager is enabled again.
    smallBannerStatus = AdLoadingStatus::NotLoaded;
    smallBanner2Status = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = false;
    isSmallBanner2Loaded = false;
}

} // namespace game
