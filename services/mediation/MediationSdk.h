#pragma once
#include <string>

#include "services/sandbox/SdkEvent.h"

namespace services {

// Stand-in for the ad mediation SDK: banners and medium rectangles by unit id,
// interstitial, rewarded and app-open ads with load, ready and show, and their
// events. Every answer comes later, as the sandbox profile says.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

// Error codes as the SDK names them.
enum class MediationErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
// The name of a code ("NoFill"); a code the SDK does not name reads "Unspecified".
const char* MediationErrorCodeName(int code);

struct MediationErrorInfo {
    int code = -1;
    std::string message;
    std::string CodeName() const { return MediationErrorCodeName(code); }
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

struct MediationSdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "ZZ";
};

// The SDK's nine view positions.
enum class MediationPosition { TopLeft = 0, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };
const char* MediationPositionName(MediationPosition p);

struct MediationColor {
    float r = 0, g = 0, b = 0, a = 1;
};

struct MediationViewEvents {
    SdkEvent<std::string, MediationAdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, MediationErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, MediationAdInfo> OnAdClickedEvent;
    SdkEvent<std::string, MediationAdInfo> OnAdRevenuePaidEvent;
    void Clear();
};

struct MediationFullScreenEvents {
    SdkEvent<std::string, MediationAdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, MediationErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, MediationErrorInfo, MediationAdInfo> OnAdDisplayFailedEvent;
    SdkEvent<std::string, MediationAdInfo> OnAdDisplayedEvent;
    SdkEvent<std::string, MediationAdInfo> OnAdHiddenEvent;
    SdkEvent<std::string, MediationAdInfo> OnAdClickedEvent;
    SdkEvent<std::string, MediationAdInfo> OnAdRevenuePaidEvent;
    SdkEvent<std::string, MediationReward, MediationAdInfo> OnAdReceivedRewardEvent; // rewarded only
    void Clear();
};

class MediationSdk {
public:
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static inline SdkEvent<MediationSdkConfiguration> OnSdkInitializedEvent;

    // Banners and the medium rectangle: created hidden, they load and refresh by themselves.
    static void CreateBanner(const std::string& unit, MediationPosition position);
    static void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& unit, MediationColor color);
    static void SetBannerWidth(const std::string& unit, float width);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static void UpdateBannerPosition(const std::string& unit, MediationPosition position);
    static void CreateMRec(const std::string& unit, MediationPosition position);
    static void ShowMRec(const std::string& unit);
    static void HideMRec(const std::string& unit);
    static void UpdateMRecPosition(const std::string& unit, MediationPosition position);
    static inline MediationViewEvents Banner;
    static inline MediationViewEvents MRec;

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit, const std::string& placement = "", const std::string& customData = "");
    static void LoadRewardedAd(const std::string& unit);
    static bool IsRewardedAdReady(const std::string& unit);
    static void ShowRewardedAd(const std::string& unit, const std::string& placement = "", const std::string& customData = "");
    static void LoadAppOpenAd(const std::string& unit);
    static bool IsAppOpenAdReady(const std::string& unit);
    static void ShowAppOpenAd(const std::string& unit, const std::string& placement = "", const std::string& customData = "");
    static inline MediationFullScreenEvents Interstitial;
    static inline MediationFullScreenEvents Rewarded;
    static inline MediationFullScreenEvents AppOpen;

    // The name that "ad_platform" reports for this SDK.
    static constexpr const char* kPlatformName = "SandboxMediation";

    // Forgets every unit, handler and setting (a new run).
    static void Reset();
};

} // namespace services
