/*
 * Creates the mediation network's banner and rectangle units, tracks through SDK events whether
 * each has an ad, and shows, moves or hides them. The Initialize methods subscribe their handlers
 * before creating a unit, so a quick answer still finds its handler. Loaded and failed handlers
 * set or clear one flag per unit, and the show methods refuse to run while that flag is false. At
 * the end, ShowSmallBanner, HideSmallBanner, ShowMediumBanner and HideMediumBanner read the remote
 * settings to send a call to this network or the second one.
 */
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"

// The mediation network's two small banners and medium rectangle, and the facades that
// pick the network for the rest of the game.
namespace game {
namespace {
using services::MediationSdk;
bool Online() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }
void Info(const std::string& s) { engine::Log::Info(s); }
} // namespace

// Each handler acts on its own unit's events only: one unit's failure must not clear
// the other's flag. Revenue is reported for every banner unit, the second one included.
void Ads_Manager::InitializeSmallBanner() {
    // The handlers capture this reference rather than the bare pointer and test it first, so an
    // event that finds it empty does nothing.
    engine::Ref<Ads_Manager> self(this);
    MediationSdk::Banner.OnAdLoadedEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnBannerAdLoadedEvent(u, i); });
    MediationSdk::Banner.OnAdLoadFailedEvent.Add(this, [self](std::string u, services::MediationErrorInfo e) { if (self) self->OnBannerAdFailedEvent(u, e); });
    MediationSdk::Banner.OnAdClickedEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnBannerAdClickedEvent(u, i); });
    // Subscribed without a unit test, unlike the three handlers above, because the event is shared
    // by both small banners.
    MediationSdk::Banner.OnAdRevenuePaidEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnAdRevenuePaidEvent(u, i); });
    LoadMaxSmallBanner();
}

// Has no revenue subscription of its own: InitializeSmallBanner already listens to the same event
// for both units, and a second one here would report each payment twice.
void Ads_Manager::InitializeSmallBanner2() {
    engine::Ref<Ads_Manager> self(this);
    MediationSdk::Banner.OnAdLoadedEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnBannerAdLoadedEvent2(u, i); });
    MediationSdk::Banner.OnAdLoadFailedEvent.Add(this, [self](std::string u, services::MediationErrorInfo e) { if (self) self->OnBannerAdFailedEvent2(u, e); });
    MediationSdk::Banner.OnAdClickedEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnBannerAdClickedEvent2(u, i); });
    LoadMaxSmallBanner2();
}

void Ads_Manager::InitializeMediumBanner() {
    engine::Ref<Ads_Manager> self(this);
    MediationSdk::MRec.OnAdLoadedEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnMRecAdLoadedEvent(u, i); });
    MediationSdk::MRec.OnAdLoadFailedEvent.Add(this, [self](std::string u, services::MediationErrorInfo e) { if (self) self->OnMRecAdFailedEvent(u, e); });
    MediationSdk::MRec.OnAdClickedEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnMRecAdClickedEvent(u, i); });
    MediationSdk::MRec.OnAdRevenuePaidEvent.Add(this, [self](std::string u, services::MediationAdInfo i) { if (self) self->OnAdRevenuePaidEvent(u, i); });
    LoadMaxMediumBanner();
}

// Without remote settings, or with AdBanner off, no unit is created, so no load event arrives and
// the show methods keep returning early.
void Ads_Manager::LoadMaxSmallBanner() {
    if (!remoteSetting || !remoteSetting->AdBanner) return;
    Info("Initialized Banner");
    MediationSdk::CreateBanner(MAX_ID.LovinBanner, _BannerPosition);
    // The two modes exclude each other: an adaptive banner gets a background colour and no width,
    // a fixed one gets width 300.
    if (remoteSetting->AdBannerAdaptive) {
        MediationSdk::SetBannerExtraParameter(MAX_ID.LovinBanner, "adaptive_banner", "true");
        MediationSdk::SetBannerBackgroundColor(MAX_ID.LovinBanner, services::MediationColor{0, 0, 0, 1});
    } else {
        MediationSdk::SetBannerExtraParameter(MAX_ID.LovinBanner, "adaptive_banner", "false");
        MediationSdk::SetBannerWidth(MAX_ID.LovinBanner, 300);
    }
}

// The second banner exists only beside a fixed first one. With AdBanner, AdBanner2 and
// AdBannerAdaptive all on, only the first banner is created; ShowMaxSmallBanner2 and
// ResetMaxBanner2Pos repeat the adaptive test to match.
void Ads_Manager::LoadMaxSmallBanner2() {
    if (!remoteSetting || !remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    Info("Initialized Banner2");
    MediationSdk::CreateBanner(MAX_ID.LovinBanner2, _BannerPosition2);
    MediationSdk::SetBannerExtraParameter(MAX_ID.LovinBanner2, "adaptive_banner", "false");
    MediationSdk::SetBannerWidth(MAX_ID.LovinBanner2, 300);
}

void Ads_Manager::LoadMaxMediumBanner() {
    if (!remoteSetting || !remoteSetting->AdMrec) return;
    Info(std::string("Initial MRec ") + MediationSdk::kPlatformName);
    MediationSdk::CreateMRec(MAX_ID.LovinMRec, _MRecPosition);
}

void Ads_Manager::OnBannerAdLoadedEvent(const std::string& unit, const services::MediationAdInfo&) {
    if (unit != MAX_ID.LovinBanner) return;
    Info("Banner ad loaded");
    // Despite its name the flag means that an ad has loaded, not that it is on screen: it is set
    // even when isShowBanner is false, and hiding the banner leaves it set.
    isBannerShowing = true;
    // Covers a banner wanted before its ad arrived: an earlier show call returned early on the
    // unset flag, so the show is made here instead.
    if (isShowBanner) ShowMaxSmallBanner();
}
void Ads_Manager::OnBannerAdFailedEvent(const std::string& unit, const services::MediationErrorInfo& e) {
    if (unit != MAX_ID.LovinBanner) return;
    Info("Banner ad failed to load with error code: " + e.CodeName());
    // Until a later load event sets the flag again, ShowMaxSmallBanner returns without calling the
    // SDK.
    isBannerShowing = false;
}
void Ads_Manager::OnBannerAdClickedEvent(const std::string& unit, const services::MediationAdInfo&) {
    if (unit != MAX_ID.LovinBanner) return;
    Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}
void Ads_Manager::OnBannerAdLoadedEvent2(const std::string& unit, const services::MediationAdInfo&) {
    if (unit != MAX_ID.LovinBanner2) return;
    Info("Banner ad loaded");
    isBanner2Showing = true;
    // Both banners follow the one isShowBanner wish, while each keeps its own loaded flag, so one
    // can appear while the other has no ad.
    if (isShowBanner) ShowMaxSmallBanner2();
}
void Ads_Manager::OnBannerAdFailedEvent2(const std::string& unit, const services::MediationErrorInfo& e) {
    if (unit != MAX_ID.LovinBanner2) return;
    Info("Banner ad failed to load with error code: " + e.CodeName());
    isBanner2Showing = false;
}
void Ads_Manager::OnBannerAdClickedEvent2(const std::string& unit, const services::MediationAdInfo&) {
    if (unit != MAX_ID.LovinBanner2) return;
    Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}
void Ads_Manager::OnMRecAdLoadedEvent(const std::string& unit, const services::MediationAdInfo&) {
    if (unit != MAX_ID.LovinMRec) return;
    Info("MRec ad loaded");
    // Only records the load. Unlike the small banners, a rectangle asked for too early is not
    // shown from here; it takes another ShowMediumBanner call.
    isMRecShowing = true;
}
void Ads_Manager::OnMRecAdFailedEvent(const std::string& unit, const services::MediationErrorInfo& e) {
    if (unit != MAX_ID.LovinMRec) return;
    Info("MRec ad failed to load with error code: " + e.CodeName());
    isMRecShowing = false;
}
void Ads_Manager::OnMRecAdClickedEvent(const std::string& unit, const services::MediationAdInfo&) {
    if (unit != MAX_ID.LovinMRec) return;
    Info("MRec ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::ShowMaxSmallBanner() {
    // The network test is repeated although ShowSmallBanner makes it too, because the loaded
    // handler calls this method directly.
    if (!Online() || !remoteSetting || !remoteSetting->AdBanner || !isBannerShowing) return;
    MediationSdk::ShowBanner(MAX_ID.LovinBanner);
    Info("Show Banner");
}
void Ads_Manager::ShowMaxSmallBanner2() {
    if (!Online() || !isBanner2Showing || !remoteSetting || !remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    MediationSdk::ShowBanner(MAX_ID.LovinBanner2);
    Info("Show Banner2");
}
void Ads_Manager::HideMaxSmallBanner() {
    MediationSdk::HideBanner(MAX_ID.LovinBanner);
    Info("Hide Banner");
}
void Ads_Manager::HideMaxSmallBanner2() {
    MediationSdk::HideBanner(MAX_ID.LovinBanner2);
    Info("Hide Banner2");
}
// Hides, moves, then shows, so the unit is visible afterwards even if it was hidden before. In
// adaptive mode nothing happens and the banner stays where it is.
void Ads_Manager::ResetMaxBannerPos(services::MediationPosition pos) {
    if (remoteSetting && remoteSetting->AdBannerAdaptive) return;
    Info("Show Banner on New Position");
    MediationSdk::HideBanner(MAX_ID.LovinBanner);
    MediationSdk::UpdateBannerPosition(MAX_ID.LovinBanner, pos);
    MediationSdk::ShowBanner(MAX_ID.LovinBanner);
}
void Ads_Manager::ResetMaxBanner2Pos(services::MediationPosition pos) {
    // Applies the same conditions as ShowMaxSmallBanner2, since the move also ends by showing the
    // banner.
    if (!Online() || !isBanner2Showing || !remoteSetting || !remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    MediationSdk::HideBanner(MAX_ID.LovinBanner2);
    MediationSdk::UpdateBannerPosition(MAX_ID.LovinBanner2, pos);
    MediationSdk::ShowBanner(MAX_ID.LovinBanner2);
    Info("Show Banner2 on New Position");
}
void Ads_Manager::ShowMaxMediumBanner() {
    if (!Online() || !remoteSetting || !remoteSetting->AdMrec || !isMRecShowing) return;
    Info(std::string("Show MRec ") + MediationSdk::kPlatformName);
    // Showing goes through the move, so the rectangle returns to _MRecPosition each time, even if
    // ResetMaxMediumBannerPos had put it elsewhere.
    ResetMaxMediumBannerPos(_MRecPosition);
}
// Makes no checks of its own; ShowMaxMediumBanner does them before calling. A direct caller has to
// decide for itself whether a rectangle is loaded and allowed.
void Ads_Manager::ResetMaxMediumBannerPos(services::MediationPosition pos) {
    MediationSdk::HideMRec(MAX_ID.LovinMRec);
    MediationSdk::UpdateMRecPosition(MAX_ID.LovinMRec, pos);
    MediationSdk::ShowMRec(MAX_ID.LovinMRec);
    Info("Show MRec on New Position");
}
void Ads_Manager::HideMaxMediumBanner() {
    Info(std::string("Hide MRec ") + MediationSdk::kPlatformName);
    MediationSdk::HideMRec(MAX_ID.LovinMRec);
}

// Shows need the network; hides never do, so a banner taken down offline goes away.
void Ads_Manager::ShowSmallBanner() {
    if (!Online() || !remoteSetting) return;
    // One key moves both small banners together. HideSmallBanner reads the same key, so a hide
    // reaches the network that did the showing as long as the key has not changed in between.
    if (remoteSetting->AdmobBanner) {
        ShowAdmobSmallBanner();
        ShowAdmobSmallBanner2();
    } else {
        ShowMaxSmallBanner();
        ShowMaxSmallBanner2();
    }
}
void Ads_Manager::HideSmallBanner() {
    // Without settings the network cannot be chosen, so nothing is hidden.
    if (!remoteSetting) return;
    if (remoteSetting->AdmobBanner) {
        HideAdmobSmallBanner();
        HideAdmobSmallBanner2();
    } else {
        HideMaxSmallBanner();
        HideMaxSmallBanner2();
    }
}
void Ads_Manager::ShowMediumBanner() {
    if (!Online() || !remoteSetting) return;
    // The rectangle has its own network key, so it can come from one network while the small
    // banners come from the other.
    if (remoteSetting->AdmobMediumBanner) ShowAdmobMediumBanner();
    else ShowMaxMediumBanner();
}
void Ads_Manager::HideMediumBanner() {
    if (!remoteSetting) return;
    if (remoteSetting->AdmobMediumBanner) HideAdmobMediumBanner();
    else HideMaxMediumBanner();
}

} // namespace game
