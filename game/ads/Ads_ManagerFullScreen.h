#pragma once
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/Ads_Manager.h"
#include "services/adnetwork/AdNetworkSdk.h"

// Helpers shared by the interstitial, rewarded and app-open halves of the ad manager.
namespace game::fullscreen {

inline bool Online() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }
inline void Info(const std::string& s) { engine::Log::Info(s); }

// "{0} (currency: {1}, value: {2}": the line ends after the amount.
inline std::string PaidLine(const char* text, const services::AdValue& v) {
    return std::string(text) + " (currency: " + v.currencyCode + ", value: " + std::to_string(v.value);
}

// 2, 4, 8, 16, 32, then 64 s for every later consecutive failure.
inline float RetryDelay(int attempt) {
    int e = attempt < 1 ? 1 : attempt > 6 ? 6 : attempt;
    return float(1 << e);
}

// Seconds from `stamp` to `now`; a stamp never taken (the minimum) is infinitely long ago.
inline double SecondsSince(engine::WallClock::TimePoint stamp, engine::WallClock::TimePoint now) {
    if (stamp == engine::WallClock::TimePoint::min()) return 1e300;
    return std::chrono::duration<double>(now - stamp).count();
}

// A second-network load answer: logs a failure (and marks no inventory) and says whether an ad came.
inline bool LoadAnswered(bool hasAd, const std::optional<services::LoadAdError>& error, const std::string& errorLine,
                         const char* noAdLine, AdLoadingStatus* status) {
    if (error || !hasAd) {
        if (status) *status = AdLoadingStatus::NoInventory;
        Info(error ? errorLine + error->GetMessage() : std::string(noAdLine));
        return false;
    }
    return true;
}

} // namespace game::fullscreen
