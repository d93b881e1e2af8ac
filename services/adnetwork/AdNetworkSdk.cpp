/*
 * Simulates an ad network: initialisation, loads and shows are answered later through the sandbox,
 * with delays, fill results and prices taken from the adnetwork profile. A full-screen ad is a
 * shared object that can be shown once; it keeps a weak pointer to itself so that late answers can
 * tell whether it still exists. A banner view registers a slot with AdScreen, reaches it by id,
 * and uses a shared token and a destroyed flag for the same purpose.
 */
#include "services/adnetwork/AdNetworkSdk.h"

#include <cmath>

#include "engine/platform/Application.h"
#include "services/sandbox/Sandbox.h"

namespace services {

namespace {
constexpr const char* kService = "adnetwork";

NetworkProfile& Net() { return Sandbox::Profile().adnetwork; }
// A format's own latency wins; without one the network-wide latency applies.
double Latency(const std::string& format) {
    auto& f = Net().Format(format);
    return f.latency ? *f.latency : Net().latency;
}
void Later(double delay, std::function<void()> fn) { Sandbox::Answer(delay, std::move(fn), Net().worker); }
bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

// Converts the profile's price to whole micros: 0.0125 becomes 12500. Rounding matters because the
// product can land just below the integer, and a plain cast would then lose one micro.
AdValue Paid(const std::string& format) {
    auto& f = Net().Format(format);
    return AdValue{f.currency, int64_t(std::llround(f.paidValue * 1e6))};
}

// Meant for failed steps only, so callers handle Ok and None first. NoFill has the fixed code 3;
// any other kind reports the step's own code.
AdError ErrorFor(const FillStep& step) {
    if (step.kind == FillStep::NoFill) return {3, "No fill."};
    return {step.code, "Request Error: the ad request failed with code " + std::to_string(step.code) + "."};
}

} // namespace

// A friend of FullScreenAdObject that may write the protected self_ for the load template. The
// pointer can be set only once a shared_ptr owns the ad, so a constructor could not do it.
struct FullScreenAccess {
    static void SetSelf(const std::shared_ptr<FullScreenAdObject>& ad) { ad->self_ = ad; }
};

// Shared load path of the three full-screen formats. The callback, guarded by its owner, gets an
// ad without an error, an error without an ad, or neither when the fill step is None. T must be
// constructible from the unit id.
template <class T>
void LoadFullScreen(const std::string& unit, const std::string& format,
                    std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)> callback, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "Load", {{"format", format}, {"unit", unit}});
    auto cb = Guarded(owner, std::move(callback));
    Later(Latency(format), [unit, format, cb] {
        // Reachability is tested when the answer runs, not when the load is requested. An offline
        // load returns before Take, so the fill sequence is left as it was.
        if (!Reachable()) {
            Sandbox::Record(kService, "event", "LoadCallback", {{"format", format}, {"unit", unit}, {"error", "Network error."}});
            if (cb) cb(nullptr, AdError{2, "Network error."});
            return;
        }
        FillStep step = Net().Format(format).fill.Take();
        if (step.kind == FillStep::Ok) {
            auto ad = std::make_shared<T>(unit);
            // This must come before the callback, which may show the ad at once: ShowWith copies
            // self_, and an empty pointer would silence all of the ad's events.
            FullScreenAccess::SetSelf(ad);
            AdScreen::SetLoaded(kService, format, unit, true);
            Sandbox::Record(kService, "event", "LoadCallback", {{"format", format}, {"unit", unit}, {"ad", "true"}});
            // No reference is kept here, so the ad dies after the callback unless the receiver
            // stores the pointer.
            if (cb) cb(ad, std::nullopt);
        } else if (step.kind == FillStep::None) {
            Sandbox::Record(kService, "event", "LoadCallback", {{"format", format}, {"unit", unit}, {"ad", "false"}});
            if (cb) cb(nullptr, std::nullopt);
        } else {
            AdError e = ErrorFor(step);
            Sandbox::Record(kService, "event", "LoadCallback", {{"format", format}, {"unit", unit}, {"error", e.message}});
            if (cb) cb(nullptr, e);
        }
    });
}

void InterstitialAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback, const engine::Object* owner) {
    LoadFullScreen<InterstitialAd>(unit, "interstitial", std::move(callback), owner);
}
void RewardedAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback, const engine::Object* owner) {
    LoadFullScreen<RewardedAd>(unit, "rewarded", std::move(callback), owner);
}
void AppOpenAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback, const engine::Object* owner) {
    LoadFullScreen<AppOpenAd>(unit, "app_open", std::move(callback), owner);
}

// Ends showing and events at once, while the object itself lives until its last shared_ptr goes.
// Repeated calls do nothing, and answers still pending see destroyed_ and return.
void FullScreenAdObject::Destroy() {
    if (destroyed_) return;
    Sandbox::Record(kService, "op", "Destroy", {{"format", format_}, {"unit", unit_}});
    destroyed_ = true;
    AdScreen::SetLoaded(kService, format_, unit_, false);
}

// Runs one show. An ad that cannot be shown, or whose display step fails, raises
// OnAdFullScreenContentFailed after the format's latency; otherwise a zero-delay answer opens the
// screen. The reward handler may be empty.
void FullScreenAdObject::ShowWith(std::function<void(Reward)> reward) {
    Sandbox::Record(kService, "op", "Show", {{"format", format_}, {"unit", unit_}});
    std::weak_ptr<FullScreenAdObject> weak = self_;
    // Events of an ad that was destroyed or dropped are never raised.
    auto raise = [weak](const char* name, std::function<void(FullScreenAdObject&)> fn) {
        // The ad is looked up when the event fires, not when the callable is made. The locked
        // pointer also keeps the ad alive while its handlers run, even if one of them drops the
        // last outside reference.
        return [weak, name, fn] {
            auto ad = weak.lock();
            if (!ad || ad->destroyed_) return;
            Sandbox::Record(kService, "event", name, {{"format", ad->format_}, {"unit", ad->unit_}});
            fn(*ad);
        };
    };
    std::string format = format_;
    if (!CanShowAd()) {
        AdError e{1, shown_ ? "The ad has already been shown." : "The ad was destroyed."};
        Later(Latency(format), raise("OnAdFullScreenContentFailed", [e](FullScreenAdObject& a) { a.OnAdFullScreenContentFailed.Raise(e); }));
        return;
    }
    // Set before the display step is taken, so a show that then fails has still used up the ad and
    // CanShowAd stays false.
    shown_ = true;
    AdScreen::SetLoaded(kService, format_, unit_, false);
    FormatProfile& f = Net().Format(format);
    if (!f.display.Take()) {
        AdError e{4, "The ad failed to show."};
        Later(Latency(format), raise("OnAdFullScreenContentFailed", [e](FullScreenAdObject& a) { a.OnAdFullScreenContentFailed.Raise(e); }));
        return;
    }
    FullScreenAd screen = FullScreenAd::Of(kService, format, unit_, f);
    // Interstitial and app-open ads pass an empty handler and get no reward hook.
    if (reward) {
        screen.reward = [weak, reward] {
            // The reward goes to a plain function and not to one of the ad's events, so the test
            // that raise makes is repeated here.
            Later(0, [weak, reward] {
                auto ad = weak.lock();
                if (!ad || ad->destroyed_) return;
                Sandbox::Record(kService, "event", "OnUserEarnedReward", {{"unit", ad->unit_}});
                reward(Reward{"coins", 1});
            });
        };
    }
    screen.closed = [raise] { Later(0, raise("OnAdFullScreenContentClosed", [](FullScreenAdObject& a) { a.OnAdFullScreenContentClosed.Raise(); })); };
    screen.clicked = [raise] { Later(0, raise("OnAdClicked", [](FullScreenAdObject& a) { a.OnAdClicked.Raise(); })); };
    AdValue paid = Paid(format);
    // The price was fixed at the time of the Show call, but the screen opens only when this answer
    // runs. An ad destroyed in between never opens.
    Later(0, [weak, screen, raise, paid] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        if (!AdScreen::Show(screen)) {
            // raise only builds a callable; the trailing call runs it now, as this code is already
            // inside an answer.
            raise("OnAdFullScreenContentFailed", [](FullScreenAdObject& a) {
                a.OnAdFullScreenContentFailed.Raise(AdError{5, "Another ad is showing."});
            })();
            return;
        }
        // Opened, impression and paid come in this order. Each one checks the ad again, so a
        // handler that destroys it stops the events that follow.
        raise("OnAdFullScreenContentOpened", [](FullScreenAdObject& a) { a.OnAdFullScreenContentOpened.Raise(); })();
        raise("OnAdImpressionRecorded", [](FullScreenAdObject& a) { a.OnAdImpressionRecorded.Raise(); })();
        raise("OnAdPaid", [paid](FullScreenAdObject& a) { a.OnAdPaid.Raise(paid); })();
    });
}

// ---------------------------------------------------------------- banner views

namespace {
std::string SizeName(const AdSize& s) {
    switch (s.kind) {
    case AdSize::Banner: return "banner";
    case AdSize::SmartBanner: return "smart";
    case AdSize::Leaderboard: return "leaderboard";
    case AdSize::AnchoredAdaptive: return "adaptive";
    case AdSize::MediumRectangle: return "medium_rectangle";
    }
    return "banner";
}
} // namespace

// The names are indexed by the enum's value, so the table must keep the order of AdPosition. A
// value outside 0 to 6 gives "top".
const char* AdPositionName(AdPosition p) {
    static const char* names[] = {"top", "bottom", "top_left", "top_right", "bottom_left", "bottom_right", "centered"};
    int i = int(p);
    return i >= 0 && i < 7 ? names[i] : "top";
}

// Creates an empty slot on the ad screen; no ad is requested until LoadAd. Only the slot's id is
// kept, and it is looked up again at each use because the lookup can return null.
BannerView::BannerView(const std::string& unit, AdSize size, AdPosition position)
    : unit_(unit), size_(size), alive_(std::make_shared<bool>(true)) {
    std::string format = size.kind == AdSize::MediumRectangle ? "mrec" : "banner";
    Sandbox::Record(kService, "op", "CreateBannerView", {{"unit", unit}, {"size", SizeName(size)}, {"position", AdPositionName(position)}});
    BannerSlot slot;
    slot.network = kService;
    slot.format = format;
    slot.unit = unit;
    slot.position = AdPositionName(position);
    // A smart size has width -1, so a width that is not positive becomes 360, while a standard
    // banner keeps its 320.
    slot.width = size.width > 0 ? size.width : 360;
    slot.height = size.height;
    std::weak_ptr<bool> alive = alive_;
    slot.clicked = [this, alive] {
        Later(0, [this, alive] {
            // The token must be tested first: destroyed_ is a member, and reading it after the
            // view was deleted would touch freed memory.
            if (alive.expired() || destroyed_) return;
            Sandbox::Record(kService, "event", "OnAdClicked", {{"unit", unit_}});
            OnAdClicked.Raise();
            OnAdFullScreenContentOpened.Raise();
            OnAdFullScreenContentClosed.Raise();
        });
    };
    slot_ = AdScreen::AddBanner(slot);
}

BannerView::~BannerView() { Destroy(); }

// Also called by the destructor, so the flag keeps the slot from being removed twice. Dropping the
// token expires the weak copies held by pending answers.
void BannerView::Destroy() {
    if (destroyed_) return;
    Sandbox::Record(kService, "op", "DestroyBannerView", {{"unit", unit_}});
    destroyed_ = true;
    alive_.reset();
    AdScreen::RemoveBanner(slot_);
}

// Counts one impression per successful load, once the banner is both loaded and visible. The load
// answer and Show both call it because either condition may be met last: a banner loaded while
// hidden is counted at Show, and showing it again adds nothing until another load clears counted_.
void BannerView::Impression() {
    BannerSlot* slot = AdScreen::Banner(slot_);
    if (!slot || !slot->visible || !loaded_ || counted_) return;
    counted_ = true;
    std::weak_ptr<bool> alive = alive_;
    AdValue paid = Paid(slot->format);
    Later(0, [this, alive, paid] {
        if (alive.expired() || destroyed_) return;
        Sandbox::Record(kService, "event", "OnAdImpressionRecorded", {{"unit", unit_}});
        OnAdImpressionRecorded.Raise();
        Sandbox::Record(kService, "event", "OnAdPaid", {{"unit", unit_}});
        OnAdPaid.Raise(paid);
    });
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    Sandbox::Record(kService, "op", "LoadAd", {{"unit", unit_}});
    std::weak_ptr<bool> alive = alive_;
    // Only the newest load is answered. With loads 1 and 2 pending, the answer to load 1 finds
    // generation_ at 2 and returns before it takes a fill step.
    uint64_t generation = ++generation_;
    std::string format = size_.kind == AdSize::MediumRectangle ? "mrec" : "banner";
    Later(Latency(format), [this, alive, generation, format] {
        if (alive.expired() || destroyed_ || generation != generation_) return;
        // Being offline is turned into an error step without touching the fill sequence.
        FillStep step = Reachable() ? Net().Format(format).fill.Take() : FillStep{FillStep::Error, 2};
        // A None step raises no event and leaves the banner's loaded and visible state unchanged.
        if (step.kind == FillStep::None) return;
        BannerSlot* slot = AdScreen::Banner(slot_);
        if (step.kind == FillStep::Ok) {
            loaded_ = true;
            counted_ = false;
            // Displayed once loaded, unless hidden.
            if (slot) {
                slot->loaded = true;
                slot->failed = false;
                slot->visible = !hidden_;
            }
            Sandbox::Record(kService, "event", "OnBannerAdLoaded", {{"unit", unit_}});
            OnBannerAdLoaded.Raise();
            Impression();
        } else {
            AdError e = Reachable() ? ErrorFor(step) : AdError{2, "Network error."};
            // A failed reload also clears the state of an earlier success, so Show counts no
            // impression until a load succeeds again.
            loaded_ = false;
            if (slot) {
                slot->loaded = false;
                slot->failed = true;
            }
            Sandbox::Record(kService, "event", "OnBannerAdLoadFailed", {{"unit", unit_}, {"error", e.message}});
            OnBannerAdLoadFailed.Raise(e);
        }
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    Sandbox::Record(kService, "op", "Show", {{"unit", unit_}});
    hidden_ = false;
    if (BannerSlot* slot = AdScreen::Banner(slot_)) slot->visible = true;
    Impression();
}

void BannerView::Hide() {
    if (destroyed_) return;
    Sandbox::Record(kService, "op", "Hide", {{"unit", unit_}});
    // Remembered apart from the slot's flag, so hiding a banner before its ad arrives still holds
    // when the load answer sets the visibility.
    hidden_ = true;
    if (BannerSlot* slot = AdScreen::Banner(slot_)) slot->visible = false;
}

void BannerView::SetPosition(AdPosition position) {
    if (destroyed_) return;
    Sandbox::Record(kService, "op", "SetPosition", {{"unit", unit_}, {"position", AdPositionName(position)}});
    if (BannerSlot* slot = AdScreen::Banner(slot_)) slot->position = AdPositionName(position);
}

// ---------------------------------------------------------------- initialisation

void AdNetworkSdk::Initialize(std::function<void(InitializationStatus)> onComplete, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "Initialize");
    auto cb = Guarded(owner, std::move(onComplete));
    // The adapters are read from the profile when the answer runs. Their order is kept, and each
    // one reports a latency of 0.
    Later(Net().initLatency, [cb] {
        InitializationStatus status;
        for (auto& a : Net().adapters)
            status.adapterStatusMap.push_back({a.className, AdapterStatus{AdapterState(a.state), a.description, 0}});
        Sandbox::Record(kService, "event", "InitializationComplete", {{"adapters", std::to_string(status.adapterStatusMap.size())}});
        if (cb) cb(status);
    });
}

// Nothing to clear: the state in this code belongs to the ad and banner objects, not to the class.
void AdNetworkSdk::Reset() {}

} // namespace services
