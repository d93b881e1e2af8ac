/*
 * Loads and shows interstitials on two networks and lets each stand in for the other when it has
 * no ad ready. ShowMenuSlot reads the remote settings for a slot and calls ShowMaxInterstitial or
 * ShowAdmobInterstitial; on a miss, that method starts a load and may try the other network once.
 * Mediation events drive reloads with growing delays, while the second network's state is kept in
 * iAdStatus and in the ad object held by the manager. Both paths raise fullScreenUp_ just before
 * showing and lower it when the ad closes or fails to display.
 */
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/Ads_ManagerFullScreen.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/PrefKeys.h"

// The interstitial on both networks, the hand-over between them, the menu slots.
namespace game {
using namespace fullscreen;
using services::MediationSdk;

namespace {
// The slot table: on/off key and network key of slots 1 to 13.
struct SlotKeys {
    // Pointers to members name a field, not a value, so the table can be constant while each
    // lookup reads the current settings.
    bool RemoteConfigurationSetting::*on;
    bool RemoteConfigurationSetting::*admob;
};
using R = RemoteConfigurationSetting;
// Row order is the slot number minus one: slot 1 reads row 0 and slot 13 row 12. A new slot needs
// a row here, a new array size and a wider range test in ShowMenuSlot.
const SlotKeys kSlots[13] = {
    {&R::IsShowFirstIntertital, &R::AdmobIntertitalFirst},       {&R::IsShowSecondIntertital, &R::AdmobIntertitalSecond},
    {&R::IsShowThirdIntertital, &R::AdmobIntertitalThird},       {&R::IsShowFourthIntertital, &R::AdmobIntertitalFourth},
    {&R::IsShowFifthIntertital, &R::AdmobIntertitalFifth},       {&R::IsShowSixIntertital, &R::AdmobIntertitalSix},
    {&R::IsShowSevenIntertital, &R::AdmobIntertitalSeven},       {&R::IsShowEightIntertital, &R::AdmobIntertitalEight},
    {&R::IsShowNineIntertital, &R::AdmobIntertitalNine},         {&R::IsShowTenIntertital, &R::AdmobIntertitalTen},
    {&R::IsShowElevenIntertital, &R::AdmobIntertitalEleven},     {&R::IsShowTwelveIntertital, &R::AdmobIntertitalTwelve},
    {&R::IsShowThirteenIntertital, &R::AdmobIntertitalThirteen},
};
} // namespace

// ---- mediation interstitial

void Ads_Manager::InitializeInterstitialAds() {
    // Meant to run once: a second run would add every handler again, and each failed load would
    // then count as two attempts, giving a first wait of 4 s instead of 2.
    Info("Initializing interstitial ads");
    engine::Ref<Ads_Manager> self(this);
    auto& ev = MediationSdk::Interstitial;
    ev.OnAdLoadedEvent.Add(this, [self](std::string u, services::MediationAdInfo) {
        if (!self || u != self->MAX_ID.LovinInterstitial) return;
        Info("Interstitial loaded");
        // A success restarts the back-off, so the next failure waits 2 s again.
        self->interstitialRetryAttempt = 0;
    });
    ev.OnAdLoadFailedEvent.Add(this, [self](std::string u, services::MediationErrorInfo e) {
        if (!self || u != self->MAX_ID.LovinInterstitial) return;
        // Counted up before the delay is computed, so the first failure passes 1 and waits 2 s,
        // the third waits 8 s, and from the sixth on it stays at 64 s.
        self->interstitialRetryAttempt++;
        float delay = RetryDelay(self->interstitialRetryAttempt);
        Info("Interstitial failed to load with error code: " + e.CodeName());
        // One pending retry at a time: a display failure's reload must not start a second chain.
        self->CancelInvoke("LoadMaxInterstitial");
        // Scheduled by method name, which must match the CancelInvoke above and the method itself;
        // renaming LoadMaxInterstitial means changing both strings.
        self->Invoke("LoadMaxInterstitial", delay);
    });
    ev.OnAdDisplayFailedEvent.Add(this, [self](std::string u, services::MediationErrorInfo e, services::MediationAdInfo) {
        if (!self || u != self->MAX_ID.LovinInterstitial) return;
        Info("Interstitial failed to display with error code: " + e.CodeName());
        fullScreenUp_ = false;
        // Asks for a new ad at once and leaves the attempt count alone, because showing failed,
        // not loading.
        self->LoadMaxInterstitial();
    });
    ev.OnAdHiddenEvent.Add(this, [self](std::string u, services::MediationAdInfo) {
        if (!self || u != self->MAX_ID.LovinInterstitial) return;
        fullScreenUp_ = false;
        if (interReward) {
            Info("Give Reward On Inter Dismissed");
            // Cleared before the callback, so one closed ad pays one reward and a callback that
            // sets the flag again is not overwritten.
            interReward = false;
            if (NotifyReward) NotifyReward();
        }
        Info("Interstitial dismissed");
        // Game time is put back to normal speed here, whatever scale was in force before the ad.
        engine::Time::SetTimeScale(1);
        self->LoadMaxInterstitial();
        OppenApp_Not_Shown = true;
        self->ShowAoopenInterClose();
    });
    ev.OnAdRevenuePaidEvent.Add(this, [self](std::string u, services::MediationAdInfo i) {
        if (self && u == self->MAX_ID.LovinInterstitial) self->OnAdRevenuePaidEvent(u, i);
    });
    ev.OnAdClickedEvent.Add(this, [self](std::string u, services::MediationAdInfo) {
        if (!self || u != self->MAX_ID.LovinInterstitial) return;
        Info("Interstitial Ad is Clicked");
        OppenApp_Not_Shown = true;
    });
    LoadMaxInterstitial();
}

void Ads_Manager::LoadMaxInterstitial() {
    // Returning here sends no request, so no load event follows and no retry is scheduled. The
    // next ShowMaxInterstitial call that finds no ad ready asks again.
    if (!remoteSetting || !remoteSetting->AdInter || !Online()) return;
    Info("Loading interstitial");
    MediationSdk::LoadInterstitial(MAX_ID.LovinInterstitial);
}

// fallback is true when the other network has already missed. With both empty and both miss keys
// on, ShowMaxInterstitial() starts a load here and calls ShowAdmobInterstitial(true), which starts
// its own load and stops; without the flag the two would call each other endlessly.
void Ads_Manager::ShowMaxInterstitial(bool fallback) {
    // Being offline or having AdInter off ends the call without trying the other network; the
    // hand-over is only for an ad that is not ready.
    if (!Online() || !remoteSetting || !remoteSetting->AdInter) return;
    Info("Show interstitial called");
    if (MediationSdk::IsInterstitialReady(MAX_ID.LovinInterstitial)) {
        OppenApp_Not_Shown = true;
        Info("Interstitial will display");
        fullScreenUp_ = true;
        MediationSdk::ShowInterstitial(MAX_ID.LovinInterstitial);
        return;
    }
    Info("Interstitial not loaded");
    LoadMaxInterstitial();
    if (remoteSetting->InterMaxMissAdmob && !fallback) ShowAdmobInterstitial(true);
}

// ---- second-network interstitial

void Ads_Manager::LoadAdmobInterstitial() {
    if (!isAdmobInitialized || IsInterstitialAdAvailable()) return;
    // Loading blocks a second request until the first is answered. NoInventory does not, so a
    // failed load can be repeated by the next show call.
    if (iAdStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds || !Online()) return;
    Info("QX >> Admob: inter ad :LoadRequest");
    // Set before the request, so that an answer arriving at once is not overwritten with Loading.
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    Info("QX >> Admob:Interstitial Ad Destroyed.");
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// Keeps at most one ad: the old one is destroyed before the request, and the callback checks again
// in case another was stored meanwhile.
void Ads_Manager::LoadInterAd(const std::string& ID) {
    if (interstitialAd) DestroyInterstitialAd();
    engine::Ref<Ads_Manager> self(this);
    services::InterstitialAd::Load(
        ID, CreateAdRequest(),
        [self](std::shared_ptr<services::InterstitialAd> ad, std::optional<services::LoadAdError> error) {
            if (!self) return;
            // On failure this sets NoInventory and no timer is started, unlike the mediation
            // network's back-off.
            if (!LoadAnswered(bool(ad), error, "QX >> Admob:Interstitial Ad failed to load with error: ",
                              "QX >> Admob:Interstitial Ad failed to load.", &iAdStatus))
                return;
            iAdStatus = AdLoadingStatus::Loaded;
            Info("QX >> Admob:Interstitial Ad loaded.");
            if (self->interstitialAd && self->interstitialAd != ad) self->DestroyInterstitialAd();
            self->interstitialAd = ad;
            Ads_Manager* m = self.Get();
            ad->OnAdFullScreenContentOpened.Add(m, [] {
                // The ad counts as used once it opens, so the status falls back before it is
                // closed.
                iAdStatus = AdLoadingStatus::NotLoaded;
                Info("QX >> Admob:Interstitial Ad open.");
            });
            ad->OnAdFullScreenContentClosed.Add(m, [self] {
                if (!self) return;
                fullScreenUp_ = false;
                iAdStatus = AdLoadingStatus::NotLoaded;
                self->LoadAdmobInterstitial();
                Info("QX >> Admob: Interstitial Ad closed.");
                OppenApp_Not_Shown = true;
                self->ShowAppOpenInterAdmobClose();
            });
            ad->OnAdImpressionRecorded.Add(m, [] { Info("QX >> Admob:Interstitial Ad recorded an impression."); });
            ad->OnAdClicked.Add(m, [] {
                Info("QX >> Admob:Interstitial Ad recorded a click.");
                OppenApp_Not_Shown = true;
            });
            ad->OnAdFullScreenContentFailed.Add(m, [](services::AdError e) {
                fullScreenUp_ = false;
                Info("QX >> Admob:Interstitial Ad failed to show with error: " + e.GetMessage());
            });
            // The amount is only written to the log; it does not pass through
            // OnAdRevenuePaidEvent.
            ad->OnAdPaid.Add(m, [](services::AdValue v) { Info(PaidLine("Interstitial ad received a paid event.", v)); });
        },
        this);
}

void Ads_Manager::ShowAdmobInterstitial(bool fallback) {
    if (!isAdmobInitialized || adsStatus != AdType::Ads || !remoteSetting || !remoteSetting->AdmobIntertital) return;
    if (!Online()) {
        Info("QX >> Admob:iad:ShowCall:Offline");
        return;
    }
    Info("QX >> Admob:iad:ShowCall");
    if (IsInterstitialAdAvailable()) {
        OppenApp_Not_Shown = true;
        Info("QX >> Admob:iad:WillDisplay");
        fullScreenUp_ = true;
        interstitialAd->Show();
        return;
    }
    Info("QX >> Admob:Interstitial Ad No Inventory.");
    LoadAdmobInterstitial();
    // Mirror of the hand-over in ShowMaxInterstitial, under its own key, so each direction can be
    // switched separately.
    if (remoteSetting->InterAdmobMissMax && !fallback) ShowMaxInterstitial(true);
}

// ---- slots

void Ads_Manager::ShowMenuSlot(int slot) {
    if (!Online() || !remoteSetting) return;
    bool admob = remoteSetting->AdmobGenericIntertital;
    if (slot >= 1 && slot <= 13) {
        const SlotKeys& k = kSlots[slot - 1];
        if (!(remoteSetting.Get()->*k.on)) return;
        admob = remoteSetting.Get()->*k.admob;
    }
    if (admob) ShowAdmobInterstitial();
    else ShowMaxInterstitial();
}

void Ads_Manager::FirstMenuAd() { ShowMenuSlot(1); }
void Ads_Manager::SecondMenuAd() { ShowMenuSlot(2); }
void Ads_Manager::ThirdMenuAd() { ShowMenuSlot(3); }
void Ads_Manager::FourthMenuAd() { ShowMenuSlot(4); }
void Ads_Manager::FifthMenuAd() { ShowMenuSlot(5); }
void Ads_Manager::SixMenuAd() { ShowMenuSlot(6); }
void Ads_Manager::SevenMenuAd() { ShowMenuSlot(7); }
void Ads_Manager::EightMenuAd() { ShowMenuSlot(8); }
void Ads_Manager::NineMenuAd() { ShowMenuSlot(9); }
void Ads_Manager::TenMenuAd() { ShowMenuSlot(10); }
void Ads_Manager::ElevenMenuAd() { ShowMenuSlot(11); }
void Ads_Manager::TwelveMenuAd() { ShowMenuSlot(12); }
void Ads_Manager::ThirteenMenuAd() { ShowMenuSlot(13); }
void Ads_Manager::ShowGenericInterstitialAd() { ShowMenuSlot(0); }

// ---- the spacing test no show path consults

bool Ads_Manager::isDealayCompleteForInterAds() {
    if (engine::Prefs::GetInt(keys::InterInterval, 0) == 1) return true;
    Info("In Interval");
    if (SecondsSince(TimeForInterAds, engine::Clock::UtcNow()) > 15) {
        setTime1ForInterAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForInterAds() { TimeForInterAds = engine::Clock::UtcNow(); }

} // namespace game
