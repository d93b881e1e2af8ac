#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/sandbox/SdkEvent.h"

namespace services {

// Stand-in for the second ad network's SDK: initialisation with an adapter-status
// map, banner views, and full-screen ad objects answered by an async load callback.
enum class AdapterState { NotReady = 0, Ready = 1 };
struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latency = 0;
};
struct InitializationStatus {
    // In the SDK's order.
    std::vector<std::pair<std::string, AdapterStatus>> adapterStatusMap;
};

struct AdRequest {}; // no keywords, no extras
struct AdError {
    int code = 0;
    std::string message;
    std::string GetMessage() const { return message; }
};
using LoadAdError = AdError;
struct AdValue {
    std::string currencyCode;
    int64_t value = 0; // micros
};
struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
const char* AdPositionName(AdPosition p);

struct AdSize {
    enum Kind { Banner, SmartBanner, Leaderboard, AnchoredAdaptive, MediumRectangle } kind = Banner;
    int width = 320, height = 50;
    static AdSize Standard() { return {Banner, 320, 50}; }
    static AdSize Smart() { return {SmartBanner, -1, 50}; }
    static AdSize LeaderboardSize() { return {Leaderboard, 728, 90}; }
    static AdSize MediumRect() { return {MediumRectangle, 300, 250}; }
    // The anchored adaptive size for `width` in the current orientation.
    static AdSize AnchoredAdaptiveFullWidth(int width) { return {AnchoredAdaptive, width, width >= 728 ? 90 : 50}; }
    bool operator==(const AdSize&) const = default;
};

class FullScreenAdObject {
public:
    virtual ~FullScreenAdObject() = default;
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& UnitId() const { return unit_; }
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<AdValue> OnAdPaid;

protected:
    FullScreenAdObject(std::string unit, std::string format) : unit_(std::move(unit)), format_(std::move(format)) {}
    void ShowWith(std::function<void(Reward)> reward);
    std::string unit_, format_;
    bool shown_ = false;
    bool destroyed_ = false;
    friend struct FullScreenAccess;
    std::weak_ptr<FullScreenAdObject> self_;
};

class InterstitialAd : public FullScreenAdObject {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    // Answered once, later: an ad, or an error, or (rarely) neither. An owner that is gone by then hears nothing.
    static void Load(const std::string& unit, const AdRequest& request, LoadCallback callback, const engine::Object* owner = nullptr);
    void Show() { ShowWith({}); }
    InterstitialAd(std::string unit) : FullScreenAdObject(std::move(unit), "interstitial") {}
};

class RewardedAd : public FullScreenAdObject {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& unit, const AdRequest& request, LoadCallback callback, const engine::Object* owner = nullptr);
    // The handler runs when the player has earned the reward.
    void Show(std::function<void(Reward)> onUserEarnedReward) { ShowWith(std::move(onUserEarnedReward)); }
    RewardedAd(std::string unit) : FullScreenAdObject(std::move(unit), "rewarded") {}
};

class AppOpenAd : public FullScreenAdObject {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& unit, const AdRequest& request, LoadCallback callback, const engine::Object* owner = nullptr);
    void Show() { ShowWith({}); }
    AppOpenAd(std::string unit) : FullScreenAdObject(std::move(unit), "app_open") {}
};

// A banner or medium-rectangle view: once loaded it is displayed unless hidden.
class BannerView {
public:
    BannerView(const std::string& unit, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // Releases the view; it raises no further events.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& UnitId() const { return unit_; }

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<LoadAdError> OnBannerAdLoadFailed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdValue> OnAdPaid;

private:
    void Impression();
    std::string unit_;
    AdSize size_;
    uint64_t slot_ = 0;
    bool destroyed_ = false;
    bool hidden_ = false;
    bool loaded_ = false;
    bool counted_ = false;
    uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_;
};

class AdNetworkSdk {
public:
    // The completion handler gets the adapters' states, later.
    static void Initialize(std::function<void(InitializationStatus)> onComplete, const engine::Object* owner = nullptr);
    // The class-name fragment that names this network's own adapter.
    static constexpr const char* kOwnAdapterFragment = "AdNetworkSdk";
    static void Reset();
};

} // namespace services
