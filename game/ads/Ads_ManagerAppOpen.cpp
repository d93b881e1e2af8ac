/*
 * Loads, shows and replaces the app-open ads of both networks, and decides when the game may ask
 * for one. A return to the game or the close of an interstitial leads to InGameAppOpenStep, which
 * picks the network from isAdmobAppOpen. The second network's two units run through the same code,
 * keyed by a unit number that UnitOf turns into that unit's fields and settings. The static
 * fullScreenUp_ is the common gate: it is set just before a show and cleared on close, on a failed
 * show or when focus returns. Separately, the first ad to load in a run may show itself once.
 */
#include "engine/audio/Audio.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/Ads_ManagerFullScreen.h"
#include "game/ads/RemoteConfigurationSetting.h"

// App-open ads: the mediation unit, the second network's two units, the resume rule and
// the after-close rules.
namespace game {
using namespace fullscreen;
using services::MediationSdk;

// ---- mediation unit

void Ads_Manager::InitializeAppOppen() {
    Info("Initializing app-open ads");
    engine::Ref<Ads_Manager> self(this);
    auto& ev = MediationSdk::AppOpen;
    // The SDK's events are static and carry a unit id, so each handler filters on it. The test
    // also covers a null self, which is why handlers use self freely once it has passed.
    auto mine = [self](const std::string& u) { return self && u == self->MAX_ID.LovinAppOpen; };
    ev.OnAdHiddenEvent.Add(this, [self, mine](std::string u, services::MediationAdInfo) {
        if (!mine(u)) return;
        // The gate opens first, then the next ad is requested so that one can be ready for the
        // next return.
        fullScreenUp_ = false;
        self->LoadAppOpen();
    });
    ev.OnAdClickedEvent.Add(this, [mine](std::string u, services::MediationAdInfo) {
        if (mine(u)) Info("AppOpen AD is Clicked");
    });
    ev.OnAdRevenuePaidEvent.Add(this, [self, mine](std::string u, services::MediationAdInfo i) {
        if (mine(u)) self->OnAdRevenuePaidEvent(u, i);
    });
    ev.OnAdLoadedEvent.Add(this, [self, mine](std::string u, services::MediationAdInfo) {
        // firstOpen is also unit 1's first-load flag on the second network, so whichever of the
        // two loads first uses it up. It is cleared even when FirstAppOpen is off; later loads
        // just leave the ad waiting.
        if (!mine(u) || !firstOpen) return;
        firstOpen = false;
        Info("FirstOpen AppOpen Ad");
        if (self->remoteSetting && self->remoteSetting->FirstAppOpen) self->ShowAppOpen();
    });
    // Only to know the screen is free again; a failed show is otherwise left alone.
    ev.OnAdDisplayFailedEvent.Add(this, [mine](std::string u, services::MediationErrorInfo, services::MediationAdInfo) {
        if (mine(u)) fullScreenUp_ = false;
    });
    // Requested last, with all handlers in place, so that the first loaded event is not missed.
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    if (!remoteSetting || !remoteSetting->AdAppopen || !Online()) return;
    Info("Loading app-open ad");
    MediationSdk::LoadAppOpenAd(MAX_ID.LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (!Online() || !remoteSetting || !remoteSetting->AdAppopen) return;
    // Never over another full-screen ad.
    if (fullScreenUp_) return;
    Info("Show app-open ad called");
    if (MediationSdk::IsAppOpenAdReady(MAX_ID.LovinAppOpen)) {
        Info("App-open ad is ready");
        // Raised before the show call, so a close or failure reported during that call can lower
        // it again and is not overwritten.
        fullScreenUp_ = true;
        MediationSdk::ShowAppOpenAd(MAX_ID.LovinAppOpen);
    } else {
        // This only prepares an ad for a later request; the loaded handler shows one by itself
        // just for the first load.
        LoadAppOpen();
    }
}

// ---- second network, units 1 and 2

namespace {
struct UnitLines {
    const char *loadRequest, *loadError, *noAd, *loaded, *first, *opened, *closed, *impression, *clicked, *failed, *paid,
        *showCall, *willDisplay, *notAvailable;
};
const UnitLines kUnit1{"QX >> Admob: AppOpen Ad : LoadRequest", "QX >> Admob: AppOpen Ad : failed to load with error: ",
                       "QX >> Admob: AppOpen Ad : failed to load : ",
                       "QX >> Admob: AppOpen Ad : loaded. Please background the app and return.", "FirstOpen AppOpen Ad",
                       "QX >> Admob: AppOpen Ad : opened : ", "QX >> Admob: AppOpen Ad : closed : ",
                       "QX >> Admob: App open ad recorded an impression : ", "QX >> Admob: App open ad recorded a click : ",
                       "QX >> Admob: App open ad failed to show with error: ", "App open ad received a paid event.",
                       "QX >> Admob: AppOpen Ad:ShowCall", "QX >> Admob: AppOpen Ad:WillDisplay", "QX >> Admob: AppOpen Ad: No Ad Loaded"};
const UnitLines kUnit2{"QX >> Admob: AppOpen Ad2 : LoadRequest", "QX >> Admob: AppOpen Ad2 : failed to load with error: ",
                       "QX >> Admob: AppOpen Ad2 : failed to load : ",
                       "QX >> Admob: AppOpen Ad2 : loaded. Please background the app and return.", "FirstOpen AppOpen Ad2",
                       "QX >> Admob: AppOpen Ad2 : opened : ", "QX >> Admob: AppOpen Ad2 : closed : ",
                       "QX >> Admob: App open ad2 recorded an impression : ", "QX >> Admob: App open ad2 recorded a click : ",
                       "QX >> Admob: App open ad2 failed to show with error: ", "App open ad2 received a paid event.",
                       "QX >> Admob: AppOpen Ad2:ShowCall", "QX >> Admob: AppOpen Ad2:WillDisplay", "QX >> Admob: AppOpen Ad2: No Ad Loaded"};

const UnitLines& LinesOf(int n) { return n == 1 ? kUnit1 : kUnit2; }
} // namespace

Ads_Manager::AppOpenUnit Ads_Manager::UnitOf(int n) {
    // Any number other than 1 means unit 2. The result holds references into the manager, so
    // writing u.ad or u.first changes the real members. The settings are pointers to members, so a
    // unit can be built while remoteSetting is still null.
    if (n == 1)
        return {appOpenAd, appOpenExpireTime, APPOPEN_TIMEOUT, firstOpen, &RemoteConfigurationSetting::AdAppopen,
                &RemoteConfigurationSetting::FirstAppOpen, ADMOB_ID.ADMOB_AppOpen_AD_ID};
    return {appOpenAd2, appOpenExpireTime2, APPOPEN_TIMEOUT2, firstOpen2, &RemoteConfigurationSetting::AdAppopen2,
            &RemoteConfigurationSetting::FirstAppOpen2, ADMOB_ID.ADMOB_AppOpen_AD_ID_2};
}

bool Ads_Manager::IsAppOpenAdAvailable() const {
    // A missing ad, one that can no longer be shown and one past its expiry all count as
    // unavailable. The clock must be the same one that stamped the expiry in OnAppOpenUnitLoaded.
    return appOpenAd && appOpenAd->CanShowAd() && engine::Clock::LocalNow() < appOpenExpireTime;
}
bool Ads_Manager::IsAppOpenAdAvailable2() const {
    return appOpenAd2 && appOpenAd2->CanShowAd() && engine::Clock::LocalNow() < appOpenExpireTime2;
}
bool Ads_Manager::AppOpenAvailable(int n) const { return n == 1 ? IsAppOpenAdAvailable() : IsAppOpenAdAvailable2(); }

void Ads_Manager::DestroyAppOpenAd() { DestroyAppOpenUnit(1); }
void Ads_Manager::DestroyAppOpenAd2() { DestroyAppOpenUnit(2); }
void Ads_Manager::DestroyAppOpenUnit(int n) {
    auto& ad = UnitOf(n).ad;
    if (!ad) return;
    // The ad on screen stays alive until it has closed.
    if (ad != appOpenShowing_) ad->Destroy();
    // Gives up only the slot's share. An ad on screen is still held by appOpenShowing_ until its
    // closed or failed handler lets go.
    ad.reset();
}

void Ads_Manager::LoadAdmobAppOpenAd() { LoadAdmobAppOpenUnit(1); }
void Ads_Manager::LoadAdmobAppOpenAd2() { LoadAdmobAppOpenUnit(2); }
void Ads_Manager::LoadAdmobAppOpenUnit(int n) {
    AppOpenUnit u = UnitOf(n);
    // There is no Loading state for these units, so a second request can start while one is
    // waiting; OnAppOpenUnitLoaded sorts out the two answers.
    if (!isAdmobInitialized || AppOpenAvailable(n) || adsStatus == AdType::NoAds) return;
    if (!Online() || !remoteSetting || !(remoteSetting.Get()->*u.enabled)) return;
    Info(LinesOf(n).loadRequest);
    if (n == 1) LoadAdmobOpenAd(u.id);
    else LoadAdmobOpenAd2(u.id);
}

void Ads_Manager::LoadAdmobOpenAd(const std::string& ID) { LoadAppOpenUnit(1, ID); }
void Ads_Manager::LoadAdmobOpenAd2(const std::string& ID) { LoadAppOpenUnit(2, ID); }

void Ads_Manager::LoadAppOpenUnit(int n, const std::string& ID) {
    // The old ad goes before the request is sent, so the unit has nothing to show until the answer
    // comes, and a failed load leaves it empty.
    DestroyAppOpenUnit(n);
    engine::Ref<Ads_Manager> self(this);
    services::AppOpenAd::Load(
        ID, CreateAdRequest(),
        [self, n](std::shared_ptr<services::AppOpenAd> ad, std::optional<services::LoadAdError> error) {
            // The answer may come after the manager has gone, hence the check.
            if (self) self->OnAppOpenUnitLoaded(n, std::move(ad), error);
        },
        this);
}

void Ads_Manager::OnAppOpenUnitLoaded(int n, std::shared_ptr<services::AppOpenAd> ad, const std::optional<services::LoadAdError>& error) {
    const UnitLines& L = LinesOf(n);
    // A load turned down here leaves the slot, the expiry and the first-load flag as they are, so
    // a later successful load can still be the first one.
    if (!LoadAnswered(bool(ad), error, L.loadError, L.noAd, nullptr)) return;
    Info(L.loaded);
    AppOpenUnit u = UnitOf(n);
    // Two loads in flight: the later answer replaces the earlier ad, which is released.
    if (u.ad && u.ad != ad) DestroyAppOpenUnit(n);
    u.ad = ad;
    // With the four-hour timeout, an ad loaded at 09:00 expires at 13:00: it is available at 12:59
    // and, as the comparison is strict, no longer at 13:00.
    u.expire = engine::Clock::LocalNow() + u.timeout;
    engine::Ref<Ads_Manager> self(this);
    ad->OnAdFullScreenContentOpened.Add(this, [&L] { Info(L.opened); });
    ad->OnAdFullScreenContentClosed.Add(this, [self, n, &L] {
        if (!self) return;
        fullScreenUp_ = false;
        // Must come before the reload below. That reload destroys the slot's old ad, and
        // DestroyAppOpenUnit skips Destroy while the ad is still marked as showing.
        self->appOpenShowing_.reset();
        Info(L.closed);
        self->LoadAdmobAppOpenUnit(n);
    });
    ad->OnAdImpressionRecorded.Add(this, [&L] { Info(L.impression); });
    ad->OnAdClicked.Add(this, [&L] { Info(L.clicked); });
    // A failed show frees the screen but requests nothing; the next show request starts a load if
    // the unit has no usable ad.
    ad->OnAdFullScreenContentFailed.Add(this, [self, &L](services::AdError e) {
        fullScreenUp_ = false;
        if (self) self->appOpenShowing_.reset();
        Info(L.failed + e.GetMessage());
    });
    ad->OnAdPaid.Add(this, [&L](services::AdValue v) { Info(PaidLine(L.paid, v)); });
    // The flag is used up whether or not the ad shows. If both units have their first show enabled
    // and unit 2 loads while unit 1 is on screen, fullScreenUp_ stops unit 2, and its later loads
    // do not show themselves.
    if (u.first) {
        u.first = false;
        Info(L.first);
        if (remoteSetting && remoteSetting.Get()->*u.firstShow) ShowAdmobAppOpenUnit(n);
    }
}

void Ads_Manager::ShowAdmobAppOpenAd() { ShowAdmobAppOpenUnit(1); }
void Ads_Manager::ShowAdmobAppOpenAd2() { ShowAdmobAppOpenUnit(2); }
void Ads_Manager::ShowAdmobAppOpenUnit(int n) {
    AppOpenUnit u = UnitOf(n);
    if (!isAdmobInitialized || adsStatus != AdType::Ads || !Online() || !remoteSetting || !(remoteSetting.Get()->*u.enabled)) return;
    // Never over another full-screen ad (unit 1 over unit 2 included).
    if (fullScreenUp_) return;
    const UnitLines& L = LinesOf(n);
    Info(L.showCall);
    if (AppOpenAvailable(n)) {
        Info(L.willDisplay);
        fullScreenUp_ = true;
        // This second owner is set before Show, so a load that replaces the slot during display
        // neither destroys nor frees the visible ad.
        appOpenShowing_ = u.ad;
        u.ad->Show();
    } else {
        Info(L.notAvailable);
        // The ad requested here waits for a later show request, unless it is the unit's first
        // load.
        LoadAdmobAppOpenUnit(n);
    }
}

// ---- when to ask

void Ads_Manager::InGameAppOpenStep() {
    if (!isAdmobAppOpen) {
        ShowAppOpen();
        return;
    }
    // Unit 1 has priority. If it shows, it raises fullScreenUp_ and the call for unit 2 returns at
    // once; if it has no ad, it starts a load and unit 2 may fill the moment.
    ShowAdmobAppOpenAd();
    if (remoteSetting && remoteSetting->InGameAppOpen2) ShowAdmobAppOpenAd2();
}

void Ads_Manager::ShowAoopenInterClose() {
    // Both switches must be on. This route skips the ten-second spacing and the firstOpen test
    // that OnApplicationFocus applies.
    if (remoteSetting && remoteSetting->InGameAppOpen && remoteSetting->InterMaxCloseAppOpen) InGameAppOpenStep();
}

void Ads_Manager::ShowAppOpenInterAdmobClose() {
    if (remoteSetting && remoteSetting->InGameAppOpen && remoteSetting->InterAdmobCloseAppOpen) InGameAppOpenStep();
}

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    // The comparison is strict: with the last stamp at second 100, a check at 110 is refused and
    // one at 111 passes and moves the stamp to 111. A refused check leaves the stamp alone, and a
    // passed one restarts the wait even if no ad then shows.
    if (SecondsSince(TimeForAppOpenAds, engine::Clock::UtcNow()) > 10) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForAds() { TimeForAppOpenAds = engine::Clock::UtcNow(); }

void Ads_Manager::OnApplicationFocus(bool focus) {
    if (!focus) return;
    // Done before any of the early returns, so sound resumes on each return to the game, whatever
    // happens to the ad.
    engine::AudioListener::pause = false;
    // The copy that removed itself leaves the rule to the live manager.
    if (instance && instance.Get() != this) return;
    // Until a first app-open ad has loaded, a return asks for nothing and leaves the skip flag
    // below unused.
    if (firstOpen) return;
    // A one-time skip: it cancels a single return and then resets. As it comes before the delay
    // check, the skipped return does not restart the ten seconds.
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    // This return is the end of a full-screen ad (an app-open one included): no app-open on top.
    if (fullScreenUp_) {
        // Lowered here as well as in the close handlers, so the gate does not stay shut if focus
        // comes back before the close is reported.
        fullScreenUp_ = false;
        return;
    }
    if (!isDealayCompleteForAppOpenAds()) return;
    if (!remoteSetting || !remoteSetting->InGameAppOpen) return;
    InGameAppOpenStep();
}

} // namespace game
