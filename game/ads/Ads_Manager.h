#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "services/adnetwork/AdNetworkSdk.h"
#include "services/mediation/MediationSdk.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class RemoteConfigurationSetting;

// Whether the second network's ads may load and show on this device.
enum class AdType { NoAds = 0, Ads = 1 };
// Load state of each second-network ad.
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };
enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };
enum class BannerPos { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

// The mediation SDK key and unit identifiers.
struct MaxId {
    std::string MaxSdkKey, LovinBanner, LovinBanner2, LovinMRec, LovinInterstitial, LovinRewarded, LovinAppOpen;
};
// The second network's unit identifiers.
struct AdmobId {
    std::string ADMOB_APP_ID, ADMOB_BANNER_AD_ID, ADMOB_BANNER_AD_ID_2, ADMOB_MEDIUM_BANNER_AD_ID, ADMOB_INTERTITIAL_AD_ID,
        ADMOB_REWARDED_AD_ID, ADMOB_AppOpen_AD_ID, ADMOB_AppOpen_AD_ID_2;
};

// The game's one ad manager, made in the entry scene and kept for the whole run. It
// starts both ad networks once the remote configuration has fetched, and sets up
// each format when its network is ready.
class Ads_Manager : public engine::Component {
public:
    using RewardUserDelegate = std::function<void()>;

    engine::Ref<RemoteConfigurationSetting> remoteSetting;
    static engine::Ref<Ads_Manager> instance;
    MaxId MAX_ID;
    AdmobId ADMOB_ID;
    bool isShowBanner = false;
    bool isDoubleBannerBanner = false;
    services::MediationPosition _BannerPosition = services::MediationPosition::TopCenter;
    services::MediationPosition _BannerPosition2 = services::MediationPosition::TopCenter;
    services::MediationPosition _MRecPosition = services::MediationPosition::BottomLeft;
    static inline bool OppenApp_Not_Shown = false;
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    static inline bool interReward = false;
    engine::Ref<engine::GameObject> NoAdLoaded;
    bool isAdmobBanner = false, isAdmobMedium = false, isAdmobInter = false, isAdmobRewarded = false, isAdmobAppOpen = false;
    static inline AdType adsStatus = AdType::NoAds;
    static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallBanner2Status = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    BannerPos _AdmobBannerPos = BannerPos::Top;
    BannerPos _AdmobBanner2Pos = BannerPos::Top;
    BannerSize _AdmobBannerSize = BannerSize::Small;
    BannerSize _AdmobBanner2Size = BannerSize::Small;
    services::AdPosition _AdmobMediumBannerPos = services::AdPosition::Bottom;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts both SDKs; called by the remote configuration once it has written the
    // five network choices. Runs once per run.
    void InitializeMaxlovin();
    void RandomLoading_Call() {}
    // Tells the mediation SDK the player's consent as it now stands (the first-run flow
    // calls it once the player has answered).
    void UpdateUserConsent();
    // The consent to report: what the consent SDK says, or the stored flag once the player confirmed.
    static bool UserConsent();

    // Mediation banners and medium rectangle.
    virtual void InitializeSmallBanner();
    virtual void InitializeSmallBanner2();
    virtual void InitializeMediumBanner();
    void LoadMaxSmallBanner();
    void ShowMaxSmallBanner();
    void HideMaxSmallBanner();
    void ResetMaxBannerPos(services::MediationPosition pos);
    void LoadMaxSmallBanner2();
    void ShowMaxSmallBanner2();
    void HideMaxSmallBanner2();
    void ResetMaxBanner2Pos(services::MediationPosition pos);
    void LoadMaxMediumBanner();
    void ShowMaxMediumBanner();
    void ResetMaxMediumBannerPos(services::MediationPosition pos);
    void HideMaxMediumBanner();
    // Banners on the network the remote configuration chose.
    void ShowSmallBanner();
    void HideSmallBanner();
    void ShowMediumBanner();
    void HideMediumBanner();
    // Second-network banners and medium rectangle.
    void LoadAdmobBannerAd(const std::string& ID);
    void ShowAdmobSmallBanner();
    void ShowAdmobSmallBanner(BannerPos position);
    void HideAdmobSmallBanner();
    void DestroyBannerAd();
    void SetBannerPos(BannerPos Pos);
    bool IsBannerAdAvailable() const { return bool(banner); }
    bool IsAdmobSmallBannerReady() const { return isSmallBannerLoaded; }
    void LoadAdmobBanner2Ad(const std::string& ID);
    void ShowAdmobSmallBanner2();
    void ShowAdmobSmallBanner2(BannerPos position);
    void HideAdmobSmallBanner2();
    void DestroyBanner2Ad();
    void SetBanner2Pos(BannerPos Pos);
    bool IsBanner2AdAvailable() const { return bool(banner2); }
    bool IsAdmobSmallBanner2Ready() const { return isSmallBanner2Loaded; }
    void LoadMediumBannerAd(const std::string& ID);
    void ShowAdmobMediumBanner();
    void HideAdmobMediumBanner();
    void DestroyMediumBannerAd();
    bool IsMediumBannerAdAvailable() const { return bool(mediumbanner); }
    bool IsMediumBannerReady() const { return isMediumBannerLoaded; }
    static inline bool isSmallBannerLoaded = false;
    static inline bool isSmallBanner2Loaded = false;
    static inline bool isMediumBannerLoaded = false;
    bool BannerLoadedFlag() const { return isBannerShowing; }
    bool Banner2LoadedFlag() const { return isBanner2Showing; }
    bool MRecLoadedFlag() const { return isMRecShowing; }

    // Format set-ups and loads reached from the ready handlers.
    virtual void InitializeInterstitialAds();
    virtual void InitializeRewardedAds();
    virtual void InitializeAppOppen();
    virtual void LoadAdmobInterstitial();
    virtual void LoadAdmobRewardedVideo();
    virtual void LoadAdmobAppOpenAd();
    virtual void LoadAdmobAppOpenAd2();
    virtual void LoadAdmobSmallBanner();
    virtual void LoadAdmobSmallBanner2();
    virtual void LoadAdmobMediumBanner();

    // Interstitials: the thirteen menu slots and the generic one.
    void FirstMenuAd();
    void SecondMenuAd();
    virtual void ThirdMenuAd();
    virtual void FourthMenuAd();
    void FifthMenuAd();
    void SixMenuAd();
    void SevenMenuAd();
    void EightMenuAd();
    void NineMenuAd();
    void TenMenuAd();
    void ElevenMenuAd();
    void TwelveMenuAd();
    void ThirteenMenuAd();
    // Slot 1 to 13; anything else is the generic slot.
    void ShowMenuSlot(int slot);
    virtual void ShowGenericInterstitialAd();
    void ShowMaxInterstitial() { ShowMaxInterstitial(false); }
    void ShowAdmobInterstitial() { ShowAdmobInterstitial(false); }
    void ShowMaxInterstitial(bool fallback);
    void ShowAdmobInterstitial(bool fallback);
    void LoadMaxInterstitial();
    void LoadInterAd(const std::string& ID);
    void DestroyInterstitialAd();
    bool IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShowAd(); }
    bool IsInterstitialAdReady() const { return IsInterstitialAdAvailable(); }
    bool isDealayCompleteForInterAds();
    void setTime1ForInterAds();

    // Rewarded ads. The callback runs later, and only when a network reports the reward.
    virtual void ShowRewardedVideo(RewardUserDelegate reward) { ShowRewardedVideo(std::move(reward), false); }
    void ShowRewardedVideo(RewardUserDelegate reward, bool fallback);
    void ShowAdmobRewardedVideo(RewardUserDelegate reward, bool fallback = false);
    void LoadRewardedVideo();
    void LoadRewardedAd(const std::string& ID);
    void DestroyRewardedlAd();
    bool IsRewardedAdAvailable() const { return rewardedAd && rewardedAd->CanShowAd(); }
    bool IsRewardedAdReady() const { return IsRewardedAdAvailable(); }
    void ShowInterstitial(RewardUserDelegate reward);
    void EnableNoAdLoaded();
    void DisanleNoAd();
    // The pending callback is there (tests).
    static bool HasPendingReward() { return bool(NotifyReward); }

    // App-open ads.
    void LoadAppOpen();
    void ShowAppOpen();
    void LoadAdmobOpenAd(const std::string& ID);
    void LoadAdmobOpenAd2(const std::string& ID);
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAdAvailable2() const;
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();
    void ShowAoopenInterClose();
    void ShowAppOpenInterAdmobClose();
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();
    void OnApplicationFocus(bool focus) override;
    // One of the game's full-screen ads has been asked to show and has not closed yet.
    static bool FullScreenAdUp() { return fullScreenUp_; }

    // The second network's ad sizes and positions chosen at creation.
    const std::optional<services::AdSize>& BannerAdSize() const { return bannerSize; }
    const std::optional<services::AdSize>& Banner2AdSize() const { return banner2Size; }
    services::AdPosition BannerAdPos() const { return AdmobBannerPos; }
    services::AdPosition Banner2AdPos() const { return AdmobBanner2Pos; }
    bool IsAdmobInitialized() const { return isAdmobInitialized; }
    bool MediationSetUp() const { return mediationSetUp_; }

    // The position table: `BannerPos` v to the SDK's position of the same name; nullopt outside 0 to 5.
    static std::optional<services::AdPosition> MapBannerPos(int v);
    // `BannerSize` to the SDK's size; nullopt outside 0 to 3.
    static std::optional<services::AdSize> MapBannerSize(int v);

    static void Register(engine::TypeRegistry& r);
    // The shared flags and statuses as a run starts them (a test starting a new run).
    static void ResetSharedState();

protected:
    services::AdRequest CreateAdRequest() const { return services::AdRequest{}; }
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::MediationAdInfo& impressionData);
    void InitializeAdmob();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void OnMediationReady();
    void OnAdmobReady(const services::InitializationStatus& status);
    void SetUpMediationFormats();
    void OnBannerAdLoadedEvent(const std::string& unit, const services::MediationAdInfo& info);
    void OnBannerAdFailedEvent(const std::string& unit, const services::MediationErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& unit, const services::MediationAdInfo& info);
    void OnBannerAdLoadedEvent2(const std::string& unit, const services::MediationAdInfo& info);
    void OnBannerAdFailedEvent2(const std::string& unit, const services::MediationErrorInfo& error);
    void OnBannerAdClickedEvent2(const std::string& unit, const services::MediationAdInfo& info);
    void OnMRecAdLoadedEvent(const std::string& unit, const services::MediationAdInfo& info);
    void OnMRecAdFailedEvent(const std::string& unit, const services::MediationErrorInfo& error);
    void OnMRecAdClickedEvent(const std::string& unit, const services::MediationAdInfo& info);

    services::AdPosition AdmobBannerPos = services::AdPosition::Top;
    services::AdPosition AdmobBanner2Pos = services::AdPosition::Top;
    std::optional<services::AdSize> bannerSize, banner2Size;
    bool isAdmobInitialized = false, isAdmobBannerInitialized = false, isAdmobBanner2Initialized = false;
    bool isBannerShowing = false, isBanner2Showing = false, isMRecShowing = false;
    std::unique_ptr<services::BannerView> banner, banner2, mediumbanner;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::shared_ptr<services::InterstitialAd> interstitialAd;
    std::shared_ptr<services::RewardedAd> rewardedAd;
    std::shared_ptr<services::AppOpenAd> appOpenAd, appOpenAd2;
    const std::chrono::hours APPOPEN_TIMEOUT{4}, APPOPEN_TIMEOUT2{4};
    engine::WallClock::TimePoint appOpenExpireTime{}, appOpenExpireTime2{};
    static inline RewardUserDelegate NotifyReward;
    static inline engine::WallClock::TimePoint TimeForAppOpenAds = engine::WallClock::TimePoint::min();
    static inline engine::WallClock::TimePoint TimeForInterAds = engine::WallClock::TimePoint::min();
    static inline bool fullScreenUp_ = false;

private:
    struct AppOpenUnit {
        std::shared_ptr<services::AppOpenAd>& ad;
        engine::WallClock::TimePoint& expire;
        std::chrono::hours timeout;
        bool& first;
        bool RemoteConfigurationSetting::*enabled;
        bool RemoteConfigurationSetting::*firstShow;
        const std::string& id;
    };
    AppOpenUnit UnitOf(int n);
    bool AppOpenAvailable(int n) const;
    void DestroyAppOpenUnit(int n);
    void LoadAdmobAppOpenUnit(int n);
    void LoadAppOpenUnit(int n, const std::string& ID);
    void OnAppOpenUnitLoaded(int n, std::shared_ptr<services::AppOpenAd> ad, const std::optional<services::LoadAdError>& error);
    void ShowAdmobAppOpenUnit(int n);
    void InGameAppOpenStep();
    std::shared_ptr<services::AppOpenAd> appOpenShowing_;
    bool mediationSetupPending_ = false;
    bool mediationSetUp_ = false;
    static inline engine::Ref<Ads_Manager> sdkStarter_;
};

} // namespace game
