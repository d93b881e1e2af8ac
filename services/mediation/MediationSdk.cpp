/*
 * Simulates an ad mediation SDK: banner and rectangle views that load and refresh by themselves,
 * and full-screen ads that the caller loads and then shows. The public methods are thin wrappers
 * that pass a format name to shared helpers, which keep their data in one State and draw through
 * AdScreen. Outcomes come from the profile's fill and display sequences and reach the game as
 * events, raised from delayed callbacks and not from inside the call that caused them. Since time
 * passes in between, those callbacks carry the unit name and look the state up again.
 */
#include "services/mediation/MediationSdk.h"

#include <map>

#include "engine/platform/Application.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {

constexpr const char* kService = "mediation";

// One banner or rectangle, keyed by its unit. `slot` is the handle by which AdScreen finds the
// drawn counterpart; the lookup can yield null, so it is tested at each use.
struct View {
    std::string format; // "banner" or "mrec"
    MediationPosition position = MediationPosition::TopCenter;
    uint64_t slot = 0;
    bool loaded = false;
    bool paid = false; // the loaded ad's impression is counted
    // Counts how often this unit has been created, starting at 1. A delayed load carries the
    // number it was started with and gives up when the two differ.
    uint64_t generation = 0;
};

struct FullScreen {
    bool ready = false;
};

struct State {
    bool consent = false;
    bool consentSet = false;
    std::string key;
    bool initialized = false;
    std::map<std::string, View> views;
    // The format is part of the key, so one unit name used for two formats keeps two separate
    // ready flags.
    std::map<std::string, FullScreen> ads; // "format:unit"
};

State& St() {
    static State s;
    return s;
}

NetworkProfile& Net() { return Sandbox::Profile().mediation; }

// A latency set on the format wins even when it is zero; only an unset one falls back to the
// network's.
double Latency(const std::string& format) {
    auto& f = Net().Format(format);
    return f.latency ? *f.latency : Net().latency;
}

// Events are sent from functions queued here, even with a delay of 0, so that a handler does not
// run in the middle of the call that led to it.
void Later(double delay, std::function<void()> fn) { Sandbox::Answer(delay, std::move(fn), Net().worker); }

bool Offline() { return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable; }

// Builds the info afresh for each event, so network and revenue are the profile's values at that
// moment. A format that matches none of the four names is reported as APPOPEN.
MediationAdInfo Info(const std::string& unit, const std::string& format) {
    MediationAdInfo i;
    i.adUnitIdentifier = unit;
    i.adFormat = format == "banner" ? "BANNER" : format == "mrec" ? "MREC" : format == "interstitial" ? "INTER"
               : format == "rewarded" ? "REWARDED" : "APPOPEN";
    i.networkName = Net().servingNetwork;
    i.revenue = Net().Format(format).paidValue;
    return i;
}

// `more` is taken by value, so putting the unit in front does not touch the caller's list.
void RecordEvent(const std::string& name, const std::string& unit, Detail more = {}) {
    more.insert(more.begin(), {"unit", unit});
    Sandbox::Record(kService, "event", name, more);
}

// Meant for steps that are neither Ok nor None. A NoFill step ignores its own code, while an error
// step with code 7 yields the message "Load failed with code 7".
MediationErrorInfo ErrorFor(const FillStep& step) {
    MediationErrorInfo e;
    e.code = step.kind == FillStep::NoFill ? int(MediationErrorCode::NoFill) : step.code;
    e.message = step.kind == FillStep::NoFill ? "No fill" : "Load failed with code " + std::to_string(step.code);
    return e;
}

// ---- banners and the medium rectangle

MediationViewEvents& EventsOf(const std::string& format) { return format == "mrec" ? MediationSdk::MRec : MediationSdk::Banner; }

// Counts an impression once per loaded ad, when it is both loaded and visible. Either condition
// may come last, so both the load and the show call this. An ad loaded while hidden is paid at the
// next show; hiding and showing it again pays nothing more, until a refresh brings a new ad.
void PayIfSeen(const std::string& unit) {
    auto it = St().views.find(unit);
    if (it == St().views.end()) return;
    View& v = it->second;
    BannerSlot* slot = AdScreen::Banner(v.slot);
    if (!slot || !slot->visible || !v.loaded || v.paid) return;
    // Set now and not in the queued function, so a second call before the event goes out cannot
    // count the same ad twice.
    v.paid = true;
    std::string format = v.format;
    Later(0, [unit, format] {
        RecordEvent("OnAdRevenuePaidEvent", unit, {{"format", format}});
        EventsOf(format).OnAdRevenuePaidEvent.Raise(unit, Info(unit, format));
    });
}

// Runs one load and queues the next, which makes the refresh chain of a view. The chain belongs to
// one generation and ends when the unit is created again.
void LoadView(const std::string& unit, uint64_t generation) {
    auto it = St().views.find(unit);
    if (it == St().views.end()) return;
    std::string format = it->second.format;
    Later(Latency(format), [unit, generation, format] {
        auto it = St().views.find(unit);
        if (it == St().views.end() || it->second.generation != generation) return; // replaced meanwhile
        View& v = it->second;
        // Being offline does not take a step from the fill sequence, so the planned outcomes are
        // still there when the network returns.
        FillStep step = Offline() ? FillStep{FillStep::Error, int(MediationErrorCode::NoNetwork)} : Net().Format(format).fill.Take();
        // No answer at all: no event is raised and no refresh is queued, so this view loads
        // nothing more until it is created again.
        if (step.kind == FillStep::None) return;
        BannerSlot* slot = AdScreen::Banner(v.slot);
        if (step.kind == FillStep::Ok) {
            v.loaded = true;
            // A refreshed ad is a new impression and may be paid again.
            v.paid = false;
            if (slot) {
                slot->loaded = true;
                slot->failed = false;
            }
            RecordEvent("OnAdLoadedEvent", unit, {{"format", format}});
            EventsOf(format).OnAdLoadedEvent.Raise(unit, Info(unit, format));
            // Handlers have just run and may have changed the views, so this goes by unit name and
            // not by the references held above.
            PayIfSeen(unit);
        } else {
            // A failed refresh keeps the ad already on show, as the SDK does.
            MediationErrorInfo e = ErrorFor(step);
            if (slot && !v.loaded) slot->failed = true;
            RecordEvent("OnAdLoadFailedEvent", unit, {{"format", format}, {"code", MediationErrorCodeName(e.code)}});
            EventsOf(format).OnAdLoadFailedEvent.Raise(unit, e);
        }
        // Reached after success and failure alike, so a failed load is tried again. With a refresh
        // of 30 and a latency of 1, the next result is due 31 after this one. Zero or less means a
        // single load.
        double refresh = Net().Format(format).refresh;
        if (refresh > 0) {
            Later(refresh, [unit, generation] { LoadView(unit, generation); });
        }
    });
}

// Creating a unit that already exists replaces it: the old slot is removed and the generation goes
// from 1 to 2, so a load still waiting with 1 is dropped. Loaded and paid start again from false.
void CreateView(const std::string& unit, const std::string& format, MediationPosition position) {
    Sandbox::Record(kService, "op", format == "mrec" ? "CreateMRec" : "CreateBanner",
                    {{"unit", unit}, {"position", MediationPositionName(position)}});
    auto& views = St().views;
    uint64_t generation = 1;
    if (auto it = views.find(unit); it != views.end()) {
        generation = it->second.generation + 1;
        AdScreen::RemoveBanner(it->second.slot);
    }
    BannerSlot slot;
    slot.network = kService;
    slot.format = format;
    slot.unit = unit;
    slot.position = MediationPositionName(position);
    // A banner keeps the default size of BannerSlot until SetBannerWidth changes its width.
    if (format == "mrec") {
        slot.width = 300;
        slot.height = 250;
    }
    slot.clicked = [unit, format] {
        Later(0, [unit, format] {
            RecordEvent("OnAdClickedEvent", unit, {{"format", format}});
            EventsOf(format).OnAdClickedEvent.Raise(unit, Info(unit, format));
        });
    };
    View v;
    v.format = format;
    v.position = position;
    v.generation = generation;
    v.slot = AdScreen::AddBanner(slot);
    // Must be stored before LoadView, which finds the view by its unit and returns at once if
    // there is none.
    views[unit] = v;
    LoadView(unit, generation);
}

// Changes only the slot's visibility. A hidden view goes on loading and refreshing, and its
// impression waits for the next show.
void SetVisible(const std::string& unit, const std::string& op, bool visible) {
    Sandbox::Record(kService, "op", op, {{"unit", unit}});
    auto it = St().views.find(unit);
    if (it == St().views.end()) return; // the SDK ignores unknown units
    if (BannerSlot* slot = AdScreen::Banner(it->second.slot)) slot->visible = visible;
    if (visible) PayIfSeen(unit);
}

// Updates both the view's own position and the drawn slot, without starting a new load.
void Move(const std::string& unit, const std::string& op, MediationPosition position) {
    Sandbox::Record(kService, "op", op, {{"unit", unit}, {"position", MediationPositionName(position)}});
    auto it = St().views.find(unit);
    if (it == St().views.end()) return;
    it->second.position = position;
    if (BannerSlot* slot = AdScreen::Banner(it->second.slot)) slot->position = MediationPositionName(position);
}

// ---- full-screen ads

MediationFullScreenEvents& FullEvents(const std::string& format) {
    return format == "interstitial" ? MediationSdk::Interstitial : format == "rewarded" ? MediationSdk::Rewarded : MediationSdk::AppOpen;
}

std::string OpName(const char* verb, const std::string& format) {
    return std::string(verb) + (format == "interstitial" ? "Interstitial" : format == "rewarded" ? "RewardedAd" : "AppOpenAd");
}

// Each call is a load of its own and takes its own fill step, even when an ad is already ready. A
// failed load leaves an earlier ready flag as it was.
void Load(const std::string& unit, const std::string& format) {
    Sandbox::Record(kService, "op", OpName("Load", format), {{"unit", unit}});
    Later(Latency(format), [unit, format] {
        FillStep step = Offline() ? FillStep{FillStep::Error, int(MediationErrorCode::NoNetwork)} : Net().Format(format).fill.Take();
        if (step.kind == FillStep::None) return;
        if (step.kind == FillStep::Ok) {
            // Creates the entry on the first fill. The flag is set before the event is raised, so
            // a handler can show the ad straight away.
            St().ads[format + ":" + unit].ready = true;
            AdScreen::SetLoaded(kService, format, unit, true);
            RecordEvent("OnAdLoadedEvent", unit, {{"format", format}});
            FullEvents(format).OnAdLoadedEvent.Raise(unit, Info(unit, format));
        } else {
            MediationErrorInfo e = ErrorFor(step);
            RecordEvent("OnAdLoadFailedEvent", unit, {{"format", format}, {"code", MediationErrorCodeName(e.code)}});
            FullEvents(format).OnAdLoadFailedEvent.Raise(unit, e);
        }
    });
}

// Uses find and not the index operator, so asking about a unit never loaded adds no entry.
bool Ready(const std::string& unit, const std::string& format) {
    auto it = St().ads.find(format + ":" + unit);
    return it != St().ads.end() && it->second.ready;
}

// `message` is kept as a bare pointer until the delayed function runs, so callers must pass string
// literals or text that lives as long.
void DisplayFailed(const std::string& unit, const std::string& format, MediationErrorCode code, const char* message) {
    Later(Latency(format), [unit, format, code, message] {
        MediationErrorInfo e{int(code), message};
        RecordEvent("OnAdDisplayFailedEvent", unit, {{"format", format}, {"code", MediationErrorCodeName(e.code)}});
        FullEvents(format).OnAdDisplayFailedEvent.Raise(unit, e, Info(unit, format));
    });
}

// Goes through three gates: the ad must be ready, the display sequence must allow it, and AdScreen
// must accept it. Each refusal ends in a display-failed event with its own code. A call that is
// not ready stops before a display step is taken.
void Show(const std::string& unit, const std::string& format, const std::string& placement) {
    Sandbox::Record(kService, "op", OpName("Show", format), {{"unit", unit}, {"placement", placement}});
    if (!Ready(unit, format)) return DisplayFailed(unit, format, MediationErrorCode::FullscreenAdNotReady, "Ad not ready");
    // The ad is used up here, before the other two gates, so after a failed display a new load is
    // needed.
    St().ads[format + ":" + unit].ready = false;
    AdScreen::SetLoaded(kService, format, unit, false);
    FormatProfile& f = Net().Format(format);
    if (!f.display.Take()) return DisplayFailed(unit, format, MediationErrorCode::AdDisplayFailed, "Display failed");
    FullScreenAd ad = FullScreenAd::Of(kService, format, unit, f);
    // These callbacks run after Show has returned, so they hold their own copies of unit and
    // format.
    ad.reward = [unit, format] {
        Later(0, [unit, format] {
            RecordEvent("OnAdReceivedRewardEvent", unit, {{"format", format}});
            FullEvents(format).OnAdReceivedRewardEvent.Raise(unit, MediationReward{"coins", 1}, Info(unit, format));
        });
    };
    ad.closed = [unit, format] {
        Later(0, [unit, format] {
            RecordEvent("OnAdHiddenEvent", unit, {{"format", format}});
            FullEvents(format).OnAdHiddenEvent.Raise(unit, Info(unit, format));
        });
    };
    ad.clicked = [unit, format] {
        Later(0, [unit, format] {
            RecordEvent("OnAdClickedEvent", unit, {{"format", format}});
            FullEvents(format).OnAdClickedEvent.Raise(unit, Info(unit, format));
        });
    };
    // The ad takes the screen a moment after the call, never inside it.
    Later(0, [ad, unit, format] {
        // Checked only now, because another ad may have taken the screen since the call.
        if (!AdScreen::Show(ad)) {
            MediationErrorInfo e{int(MediationErrorCode::FullscreenAdAlreadyShowing), "Another ad is showing"};
            RecordEvent("OnAdDisplayFailedEvent", unit, {{"format", format}, {"code", MediationErrorCodeName(e.code)}});
            FullEvents(format).OnAdDisplayFailedEvent.Raise(unit, e, Info(unit, format));
            return;
        }
        RecordEvent("OnAdDisplayedEvent", unit, {{"format", format}});
        FullEvents(format).OnAdDisplayedEvent.Raise(unit, Info(unit, format));
        // Paid right after being displayed and without a paid flag, since each load allows one
        // show.
        RecordEvent("OnAdRevenuePaidEvent", unit, {{"format", format}});
        FullEvents(format).OnAdRevenuePaidEvent.Raise(unit, Info(unit, format));
    });
}

} // namespace

// Takes a plain int because error steps carry whatever code the profile gives; codes without a
// case become "Unspecified".
const char* MediationErrorCodeName(int code) {
    switch (MediationErrorCode(code)) {
    case MediationErrorCode::NoFill: return "NoFill";
    case MediationErrorCode::AdLoadFailed: return "AdLoadFailed";
    case MediationErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case MediationErrorCode::NetworkError: return "NetworkError";
    case MediationErrorCode::NetworkTimeout: return "NetworkTimeout";
    case MediationErrorCode::NoNetwork: return "NoNetwork";
    case MediationErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case MediationErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    default: return "Unspecified";
    }
}

// The names are indexed by the enum's number, so their order must match it. For example 7 gives
// "bottom_center", while -1 or 9 falls back to "top_center".
const char* MediationPositionName(MediationPosition p) {
    static const char* names[] = {"top_left", "top_center", "top_right", "centered", "center_left", "center_right",
                                  "bottom_left", "bottom_center", "bottom_right"};
    int i = int(p);
    return i >= 0 && i < 9 ? names[i] : "top_center";
}

void MediationViewEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
}

void MediationFullScreenEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
    OnAdReceivedRewardEvent.Clear();
}

void MediationSdk::SetHasUserConsent(bool consent) {
    Sandbox::Record(kService, "op", "SetHasUserConsent", {{"consent", consent ? "true" : "false"}});
    St().consent = consent;
    St().consentSet = true;
}
// False both when consent was refused and when it was never set.
bool MediationSdk::HasUserConsent() { return St().consent; }

void MediationSdk::SetSdkKey(const std::string& key) {
    // The key itself stays out of the log.
    Sandbox::Record(kService, "op", "SetSdkKey", {{"key_set", key.empty() ? "false" : "true"}});
    St().key = key;
}

void MediationSdk::InitializeSdk() {
    Sandbox::Record(kService, "op", "InitializeSdk");
    Later(Net().initLatency, [] {
        // Set before the event, so handlers already see IsInitialized return true.
        St().initialized = true;
        MediationSdkConfiguration c;
        Sandbox::Record(kService, "event", "OnSdkInitializedEvent");
        OnSdkInitializedEvent.Raise(c);
    });
}

bool MediationSdk::IsInitialized() { return St().initialized; }

void MediationSdk::CreateBanner(const std::string& unit, MediationPosition position) { CreateView(unit, "banner", position); }
// Only logged; the view and its slot stay as they are.
void MediationSdk::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    Sandbox::Record(kService, "op", "SetBannerExtraParameter", {{"unit", unit}, {"key", key}, {"value", value}});
}
void MediationSdk::SetBannerBackgroundColor(const std::string& unit, MediationColor c) {
    Sandbox::Record(kService, "op", "SetBannerBackgroundColor",
                    {{"unit", unit}, {"rgba", std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a)}});
}
// The width is cut to a whole number, so 320.9 becomes 320. For an unknown unit the call is logged
// and nothing else happens.
void MediationSdk::SetBannerWidth(const std::string& unit, float width) {
    Sandbox::Record(kService, "op", "SetBannerWidth", {{"unit", unit}, {"width", std::to_string(int(width))}});
    auto it = St().views.find(unit);
    if (it != St().views.end())
        if (BannerSlot* s = AdScreen::Banner(it->second.slot)) s->width = int(width);
}
void MediationSdk::ShowBanner(const std::string& unit) { SetVisible(unit, "ShowBanner", true); }
void MediationSdk::HideBanner(const std::string& unit) { SetVisible(unit, "HideBanner", false); }
void MediationSdk::UpdateBannerPosition(const std::string& unit, MediationPosition p) { Move(unit, "UpdateBannerPosition", p); }
void MediationSdk::CreateMRec(const std::string& unit, MediationPosition position) { CreateView(unit, "mrec", position); }
void MediationSdk::ShowMRec(const std::string& unit) { SetVisible(unit, "ShowMRec", true); }
void MediationSdk::HideMRec(const std::string& unit) { SetVisible(unit, "HideMRec", false); }
void MediationSdk::UpdateMRecPosition(const std::string& unit, MediationPosition p) { Move(unit, "UpdateMRecPosition", p); }

void MediationSdk::LoadInterstitial(const std::string& unit) { Load(unit, "interstitial"); }
bool MediationSdk::IsInterstitialReady(const std::string& unit) { return Ready(unit, "interstitial"); }
// The unnamed last argument is accepted but neither logged nor passed on; the same holds for the
// other two full-screen shows.
void MediationSdk::ShowInterstitial(const std::string& unit, const std::string& placement, const std::string&) {
    Show(unit, "interstitial", placement);
}
void MediationSdk::LoadRewardedAd(const std::string& unit) { Load(unit, "rewarded"); }
bool MediationSdk::IsRewardedAdReady(const std::string& unit) { return Ready(unit, "rewarded"); }
void MediationSdk::ShowRewardedAd(const std::string& unit, const std::string& placement, const std::string&) {
    Show(unit, "rewarded", placement);
}
void MediationSdk::LoadAppOpenAd(const std::string& unit) { Load(unit, "app_open"); }
bool MediationSdk::IsAppOpenAdReady(const std::string& unit) { return Ready(unit, "app_open"); }
void MediationSdk::ShowAppOpenAd(const std::string& unit, const std::string& placement, const std::string&) {
    Show(unit, "app_open", placement);
}

// The events are static members outside State, so each is cleared by name. A newly added event
// needs its own line here, or its handlers would survive the reset.
void MediationSdk::Reset() {
    St() = State{};
    OnSdkInitializedEvent.Clear();
    Banner.Clear();
    MRec.Clear();
    Interstitial.Clear();
    Rewarded.Clear();
    AppOpen.Clear();
}

} // namespace services
