/*
 * Shows, loads and reloads rewarded ads on the mediation SDK and on Admob, and lets either network
 * stand in when the other has nothing ready. A show call either puts an ad up or shows the short
 * no-ad notice, asks for a new load and, if the remote settings allow, tries the other network
 * once. The rest happens in SDK callbacks, which update the load status, run the reward and start
 * the next load. Both paths share NotifyReward, fullScreenUp_ and OppenApp_Not_Shown, so a change
 * to one path has to keep these in step with the other.
 */
#include "engine/core/World.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/Ads_ManagerFullScreen.h"
#include "game/ads/RemoteConfigurationSetting.h"

// Rewarded ads on both networks and the one pending reward callback of the game: stored
// when a request reaches a network, run only on that network's reward report.
namespace game {
using namespace fullscreen;
using services::MediationSdk;

// `fallback` is true when the other network has already missed. It stops the two show methods from
// calling each other forever: a mediation miss calls Admob with true, and an Admob miss then ends
// there.
void Ads_Manager::ShowRewardedVideo(RewardUserDelegate reward, bool fallback) {
    if (!Online()) {
        EnableNoAdLoaded();
        return;
    }
    Info("Show rewarded ad called");
    if (MediationSdk::IsRewardedAdReady(MAX_ID.LovinRewarded)) {
        OppenApp_Not_Shown = true;
        Info("Rewarded ad will display");
        // The callback and the flags are set before the show call, so an SDK event that arrives at
        // once already finds them.
        NotifyReward = std::move(reward);
        fullScreenUp_ = true;
        MediationSdk::ShowRewardedAd(MAX_ID.LovinRewarded);
        return;
    }
    Info("Rewarded ad not loaded");
    EnableNoAdLoaded();
    LoadRewardedVideo();
    // `reward` is still intact here, because the only earlier move is in the branch that returns.
    if (remoteSetting && remoteSetting->RewardedMaxMissAdmob && !fallback) ShowAdmobRewardedVideo(std::move(reward), true);
}

void Ads_Manager::ShowAdmobRewardedVideo(RewardUserDelegate reward, bool fallback) {
    // With Admob not started or ads switched off, the request ends silently: no notice, no load
    // and no try on the other network.
    if (!isAdmobInitialized || adsStatus != AdType::Ads) return;
    if (!Online()) {
        EnableNoAdLoaded();
        return;
    }
    Info("QX >> Admob:rad:ShowCall");
    // Copied, not moved: the miss path below still has to hand `reward` to the mediation network.
    NotifyReward = reward;
    if (IsRewardedAdAvailable()) {
        Info("QX >> Admob: Rewarded Ad WillDisplay.");
        OppenApp_Not_Shown = true;
        fullScreenUp_ = true;
        rewardedAd->Show([](services::Reward) {
            Info("QX >> give reward to user after watching Rewarded Ad");
            if (NotifyReward) NotifyReward();
        });
        return;
    }
    Info("QX >> Admob: Rewarded Ad No Inventory.");
    EnableNoAdLoaded();
    LoadAdmobRewardedVideo();
    if (remoteSetting && remoteSetting->RewardedAdmobMissMax && !fallback) ShowRewardedVideo(std::move(reward), true);
}

// ---- mediation rewarded ad

void Ads_Manager::InitializeRewardedAds() {
    Info("Initializing rewarded ads");
    engine::Ref<Ads_Manager> self(this);
    auto& ev = MediationSdk::Rewarded;
    // The SDK events are shared by all rewarded units, so each handler first checks that the unit
    // id is ours. The test of `self` comes first because the id is read through it.
    auto mine = [self](const std::string& u) { return self && u == self->MAX_ID.LovinRewarded; };
    ev.OnAdLoadedEvent.Add(this, [self, mine](std::string u, services::MediationAdInfo) {
        if (!mine(u)) return;
        Info("Rewarded ad loaded");
        self->rewardedRetryAttempt = 0;
    });
    // Each failure in a row raises the count that RetryDelay turns into a wait, and a successful
    // load sets it back to 0. Two failures use RetryDelay(1) and RetryDelay(2); after a success
    // the next failure uses RetryDelay(1) again. Cancelling before invoking keeps at most one
    // retry pending.
    ev.OnAdLoadFailedEvent.Add(this, [self, mine](std::string u, services::MediationErrorInfo e) {
        if (!mine(u)) return;
        self->rewardedRetryAttempt++;
        float delay = RetryDelay(self->rewardedRetryAttempt);
        Info("Rewarded ad failed to load with error code: " + e.CodeName());
        self->CancelInvoke("LoadRewardedVideo");
        self->Invoke("LoadRewardedVideo", delay);
    });
    ev.OnAdDisplayFailedEvent.Add(this, [self, mine](std::string u, services::MediationErrorInfo e, services::MediationAdInfo) {
        if (!mine(u)) return;
        Info("Rewarded ad failed to display with error code: " + e.CodeName());
        // ShowRewardedVideo raised this flag before the ad was on screen, so a failed display has
        // to lower it too.
        fullScreenUp_ = false;
        self->LoadRewardedVideo();
    });
    ev.OnAdClickedEvent.Add(this, [mine](std::string u, services::MediationAdInfo) {
        if (!mine(u)) return;
        Info("Rewarded ad clicked");
        OppenApp_Not_Shown = true;
    });
    ev.OnAdHiddenEvent.Add(this, [self, mine](std::string u, services::MediationAdInfo) {
        if (!mine(u)) return;
        // Lowered before ShowAoopenInterClose, so whatever that call does no longer sees this ad
        // as being up.
        fullScreenUp_ = false;
        Info("Rewarded ad dismissed");
        OppenApp_Not_Shown = true;
        self->LoadRewardedVideo();
        self->ShowAoopenInterClose();
    });
    ev.OnAdReceivedRewardEvent.Add(this, [mine](std::string u, services::MediationReward, services::MediationAdInfo) {
        if (!mine(u)) return;
        Info("Rewarded ad received reward");
        // Time runs at normal speed again before the reward callback, so the game code in it does
        // not start in a paused game.
        engine::Time::SetTimeScale(1);
        if (NotifyReward) NotifyReward();
    });
    ev.OnAdRevenuePaidEvent.Add(this, [self, mine](std::string u, services::MediationAdInfo i) {
        if (mine(u)) self->OnAdRevenuePaidEvent(u, i);
    });
    // Loading starts only after the handlers are added, so no answer can be missed.
    LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
    if (!Online()) return;
    Info("Loading rewarded ad");
    MediationSdk::LoadRewardedAd(MAX_ID.LovinRewarded);
}

// ---- second-network rewarded ad

void Ads_Manager::LoadAdmobRewardedVideo() {
    // Does nothing while an ad is ready or a request is under way, so show misses and close events
    // may call it freely without stacking requests.
    if (!isAdmobInitialized || IsRewardedAdAvailable()) return;
    if (rAdStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds || !Online()) return;
    Info("QX >> Admob:rad:LoadRequest");
    // Loading before the request: an answer that comes back at once must not be overwritten.
    rAdStatus = AdLoadingStatus::Loading;
    LoadRewardedAd(ADMOB_ID.ADMOB_REWARDED_AD_ID);
}

// Ends the SDK's ad object before dropping our pointer to it. Calling it with no ad stored is
// fine.
void Ads_Manager::DestroyRewardedlAd() {
    if (!rewardedAd) return;
    Info("QX >> Admob: Rewarded Ad Destroyed.");
    rewardedAd->Destroy();
    rewardedAd.reset();
}

// Drops the stored ad before asking for a new one. The answer may come after this component is
// gone, so the callback holds a Ref and tests it before touching any member.
void Ads_Manager::LoadRewardedAd(const std::string& ID) {
    if (rewardedAd) DestroyRewardedlAd();
    engine::Ref<Ads_Manager> self(this);
    services::RewardedAd::Load(
        ID, CreateAdRequest(),
        [self](std::shared_ptr<services::RewardedAd> ad, std::optional<services::LoadAdError> error) {
            if (!self) return;
            if (!LoadAnswered(bool(ad), error, "QX >> Admob: Rewarded Ad failed to load with error: ",
                              "QX >> Admob: Rewarded Ad failed to load.", &rAdStatus))
                return;
            Info("QX >> Admob: Rewarded Ad loaded.");
            // Another answer may have stored an ad since the request went out. That one is
            // destroyed before being replaced, unless it is the same object.
            if (self->rewardedAd && self->rewardedAd != ad) self->DestroyRewardedlAd();
            self->rewardedAd = ad;
            rAdStatus = AdLoadingStatus::Loaded;
            Ads_Manager* m = self.Get();
            ad->OnAdFullScreenContentOpened.Add(m, [] {
                // An ad on screen is used up, so the status stops saying Loaded as soon as it
                // opens.
                rAdStatus = AdLoadingStatus::NotLoaded;
                Info("QX >> Admob: Rewarded Ad opening.");
            });
            ad->OnAdFullScreenContentClosed.Add(m, [self] {
                if (!self) return;
                fullScreenUp_ = false;
                // Reset before the reload below, because LoadAdmobRewardedVideo returns early
                // while the status is Loading.
                rAdStatus = AdLoadingStatus::NotLoaded;
                OppenApp_Not_Shown = true;
                Info("QX >> Admob: Rewarded Ad closed.");
                self->LoadAdmobRewardedVideo();
                self->ShowAppOpenInterAdmobClose();
            });
            ad->OnAdImpressionRecorded.Add(m, [] {
                rAdStatus = AdLoadingStatus::NotLoaded;
                Info("QX >> Admob: Rewarded Ad recorded an impression.");
            });
            ad->OnAdClicked.Add(m, [] {
                Info("QX >> Admob: Rewarded Ad recorded a click.");
                OppenApp_Not_Shown = true;
            });
            ad->OnAdFullScreenContentFailed.Add(m, [](services::AdError e) {
                fullScreenUp_ = false;
                Info("QX >> Admob: Rewarded Ad failed to show with error: " + e.GetMessage());
            });
            ad->OnAdPaid.Add(m, [](services::AdValue v) { Info(PaidLine("Rewarded ad received a paid event.", v)); });
        },
        this);
}

// ---- the no-ad notice; a scene without one shows nothing

void Ads_Manager::EnableNoAdLoaded() {
    if (!NoAdLoaded) return;
    // A notice already on screen starts over: its pending hide is cancelled, or it would cut the
    // new second short. A second miss 0.6 s after the first keeps the notice up until 1.6 s, not
    // 1.0 s.
    if (NoAdLoaded->activeSelf()) {
        CancelInvoke("DisanleNoAd");
        NoAdLoaded->SetActive(false);
    }
    NoAdLoaded->SetActive(true);
    Invoke("DisanleNoAd", 1);
}

void Ads_Manager::DisanleNoAd() {
    if (NoAdLoaded) NoAdLoaded->SetActive(false);
    CancelInvoke("DisanleNoAd");
}

// ---- rewarded interstitial (no caller in the game)

void Ads_Manager::ShowInterstitial(RewardUserDelegate reward) {
    // Unlike ShowRewardedVideo, a miss here only asks for a new load: no notice appears, the other
    // network is not tried and the callback is dropped.
    if (!Online()) return;
    Info("Show rewarded interstitial called");
    if (MediationSdk::IsInterstitialReady(MAX_ID.LovinInterstitial)) {
        Info("Rewarded interstitial will display");
        NotifyReward = std::move(reward);
        interReward = true;
        fullScreenUp_ = true;
        MediationSdk::ShowInterstitial(MAX_ID.LovinInterstitial);
        return;
    }
    Info("Rewarded interstitial not loaded");
    LoadMaxInterstitial();
}

} // namespace game
