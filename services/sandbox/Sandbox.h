#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/sandbox/SandboxProfile.h"

namespace engine {
class World;
}

namespace services {

using Detail = std::vector<std::pair<std::string, std::string>>;

// The outside world of one run: the profile that decides every answer, the
// services.log of what was asked and told, and the clock that answers come by.
class Sandbox {
public:
    // Replaces the profile (and forgets every pending answer and stand-in state).
    static void Use(SandboxProfile profile);
    static SandboxProfile& Profile();
    // Where services.log and the stand-ins' files live; empty: nothing is written.
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();
    static std::string FilePath(const std::string& name); // empty without a data folder

    // One line of services.log. `kind` is "op" (the game asked) or "event" (the game was told).
    static void Record(std::string_view service, std::string_view kind, std::string_view name, const Detail& detail = {});
    // The lines of this run, oldest first (kept in memory for tests and the runner).
    static std::vector<std::string> Recorded();
    static void ClearRecorded();

    // Runs `fn` `delay` seconds of real time from now, never at once. With `worker`
    // the answer is raised on a worker thread and reaches the game through the
    // engine's main-thread queue.
    static void Answer(double delay, std::function<void()> fn, bool worker = false);
    static double Now(); // seconds of real time of the current world
    // The game goes to the background (or comes back) as when another screen takes over.
    static void SetForeground(bool focused);
    static size_t PendingAnswers();

    // Called by the services system each frame (main thread).
    static void Pump(engine::World& world);
    // Drops every pending answer and stand-in state (a new world, a new test).
    static void ResetAll();
};

// What the stand-ins have put on the screen: one full-screen ad at a time, banners.
struct FullScreenAd {
    std::string network, format, unit;
    bool rewarded = false;
    bool pays = true;
    double rewardAfter = 5;
    double closeAfter = 0;
    double shownAt = 0;
    bool rewardGiven = false;
    std::function<void()> reward;  // the SDK's reward report
    std::function<void()> closed;  // the SDK's closed report
    std::function<void()> clicked; // the SDK's click report

    // An ad of `format` as the profile's format section shows it.
    static FullScreenAd Of(std::string network, std::string format, std::string unit, const FormatProfile& f) {
        FullScreenAd ad;
        ad.rewarded = format == "rewarded";
        ad.network = std::move(network);
        ad.format = std::move(format);
        ad.unit = std::move(unit);
        ad.pays = f.pays;
        ad.rewardAfter = f.rewardAfter;
        ad.closeAfter = f.closeAfter;
        return ad;
    }
};

struct BannerSlot {
    uint64_t id = 0;
    std::string network, format, unit;
    std::string position; // "top", "bottom_left", ...
    int width = 320, height = 50; // density-independent pixels
    bool visible = false;
    bool loaded = false;
    bool failed = false; // the last load failed and no ad is on show: the view is empty
    std::function<void()> clicked;
};

class AdScreen {
public:
    // False when another full-screen ad is up. The application loses focus until it closes.
    static bool Show(FullScreenAd ad);
    static const FullScreenAd* Current();
    // Closes the ad on screen; `watched` pays a rewarded ad that has not paid yet.
    static bool Close(bool watched);
    // Clicks the full-screen ad of that format, or a visible banner of it.
    static bool Click(const std::string& format);
    static void Tick(double now);

    static uint64_t AddBanner(BannerSlot slot);
    static BannerSlot* Banner(uint64_t id);
    static void RemoveBanner(uint64_t id);
    static std::vector<BannerSlot> Banners();

    // Loaded-but-not-shown full-screen ads, for "expect ad" and "print ads".
    static void SetLoaded(const std::string& network, const std::string& format, const std::string& unit, bool loaded);
    // "shown", "loaded", "hidden" or "none" of a format ("interstitial", or "mediation:interstitial").
    static std::string StateOf(const std::string& format);
    static std::string Describe();
    static const std::vector<std::string>& Formats();

    static void Reset();
};

} // namespace services
