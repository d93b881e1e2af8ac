/*
 * Runs the delayed answers of the sandbox services and keeps the state of the simulated ad screen.
 * Services queue callbacks with Answer, and Pump, given the current world, runs those that are due
 * in time order, on the spot or through SandboxWorker, and then lets AdScreen::Tick pay rewards
 * and close ads. Record writes each operation and event as a JSON line to memory and, with a data
 * folder set, to services.log. AdScreen holds at most one full-screen ad next to a list of
 * banners; showing or closing that ad also switches the game's focus and pause.
 */
#include "services/sandbox/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "services/analytics/Analytics.h"
#include "services/sandbox/SandboxWorker.h"

namespace services {
namespace {

// seq grows with each request and settles ties: of two answers due at 2.0, the one asked first
// runs first.
struct Pending {
    double due;
    uint64_t seq;
    bool worker;
    std::function<void()> fn;
};

struct State {
    SandboxProfile profile = SandboxProfile::Defaults();
    std::string dir;
    std::vector<Pending> pending;
    uint64_t seq = 0;
    // Record holds this from the file append to the push into lines, so the log and the memory
    // copy keep the same order.
    std::recursive_mutex logMutex;
    std::vector<std::string> lines;
    bool writeFailReported = false;
};

State& St() {
    static State s;
    return s;
}

constexpr size_t kMaxKeptLines = 20000;

std::string Num(double d) { return Analytics::JsonNumber(d); }

} // namespace

void Sandbox::Use(SandboxProfile profile) {
    // Answers still waiting belong to the old profile and are dropped without being called.
    St().pending.clear();
    St().profile = std::move(profile);
}

SandboxProfile& Sandbox::Profile() { return St().profile; }

void Sandbox::SetDataDir(const std::string& dir) {
    St().dir = dir;
    // A new folder gets its own chance to report a write failure.
    St().writeFailReported = false;
}
const std::string& Sandbox::DataDir() { return St().dir; }
// An empty result means there is no data folder; callers test for it and skip the disk.
std::string Sandbox::FilePath(const std::string& name) { return St().dir.empty() ? std::string() : St().dir + "/" + name; }

void Sandbox::Record(std::string_view service, std::string_view kind, std::string_view name, const Detail& detail) {
    std::string line = "{\"time\":" + Num(Now()) + ",\"service\":\"" + Analytics::JsonEscape(service) + "\",\"kind\":\"" +
                       Analytics::JsonEscape(kind) + "\",\"name\":\"" + Analytics::JsonEscape(name) + "\"";
    for (auto& [k, v] : detail) line += ",\"" + Analytics::JsonEscape(k) + "\":\"" + Analytics::JsonEscape(v) + "\"";
    line += "}";
    State& s = St();
    std::lock_guard lock(s.logMutex); // worker threads record too
    if (!s.dir.empty()) {
        std::ofstream out(FilePath("services.log"), std::ios::app | std::ios::binary);
        if (out) out << line << '\n';
        if (!out) {
            // Reported once per data folder, or a full disk would add an error for every record.
            if (!s.writeFailReported) engine::Log::Error("services: cannot append to " + FilePath("services.log"));
            s.writeFailReported = true;
        }
    }
    // Drops the older half in one go, so the costly shift happens rarely: at 20000 lines the first
    // 10000 go, and the new one makes 10001. The file keeps them all.
    if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
    s.lines.push_back(std::move(line));
}

std::vector<std::string> Sandbox::Recorded() {
    std::lock_guard lock(St().logMutex);
    return St().lines;
}

void Sandbox::ClearRecorded() {
    std::lock_guard lock(St().logMutex);
    St().lines.clear();
}

double Sandbox::Now() {
    engine::World* w = engine::World::Current();
    // Without a world the time is 0, so records carry 0 and answers are due at their bare delay.
    return w ? w->Time().realtimeSinceStartup : 0.0;
}

void Sandbox::Answer(double delay, std::function<void()> fn, bool worker) {
    if (!fn) return;
    // A negative, infinite or NaN delay becomes 0; a NaN due time would also break the ordering in
    // Pump.
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    State& s = St();
    // Never in the asking call: at the earliest the next frame.
    s.pending.push_back(Pending{Now() + delay, ++s.seq, worker, std::move(fn)});
}

size_t Sandbox::PendingAnswers() { return St().pending.size(); }

void Sandbox::Pump(engine::World& world) {
    State& s = St();
    double now = world.Time().realtimeSinceStartup;
    // Due answers in time order; an answer may ask again (it is then due later).
    bool handedToWorker = false;
    for (;;) {
        // A linear search each round, because an answer that has just run may have added to the
        // list.
        auto it = std::min_element(s.pending.begin(), s.pending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        // The small tolerance keeps rounding in the sum of time and delay from pushing an answer
        // back a frame.
        if (it == s.pending.end() || it->due > now + 1e-9) break;
        // Taken out before it is called: the callback may call Answer, which can reallocate the
        // vector and leave the iterator dangling.
        Pending p = std::move(*it);
        s.pending.erase(it);
        if (p.worker) {
            SandboxWorker::Raise(world, std::move(p.fn));
            handedToWorker = true;
        } else {
            try {
                // One answer that throws is logged, and the rest still run.
                p.fn();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("services: an answer failed: ") + e.what());
            }
        }
    }
    if (handedToWorker) SandboxWorker::WaitIdle(100);
    // Comes after the answers, so an ad that one of them has just shown is already seen by this
    // tick.
    AdScreen::Tick(now);
}

void Sandbox::ResetAll() {
    State& s = St();
    // The profile, data folder and recorded lines are kept.
    s.pending.clear();
    AdScreen::Reset();
}

// ---------------------------------------------------------------- screen

namespace {
struct ScreenState {
    std::optional<FullScreenAd> current;
    std::vector<BannerSlot> banners;
    uint64_t nextId = 1;
    // An entry set to false stays in the map, so readers must test the value and not just the key.
    std::map<std::string, bool> loaded; // "network:format:unit"
};
ScreenState& Scr() {
    static ScreenState s;
    return s;
}

// A query is a bare format, matching any network, or "network:format". With "net:banner", the text
// before the first colon must equal the network and the rest the format.
bool FormatMatches(const std::string& query, const std::string& network, const std::string& format) {
    auto colon = query.find(':');
    if (colon == std::string::npos) return query == format;
    return query.substr(0, colon) == network && query.substr(colon + 1) == format;
}

void SetFocus(bool focused) { Sandbox::SetForeground(focused); }
} // namespace

void Sandbox::SetForeground(bool focused) {
    engine::Application::SetFocused(focused);
    // The pause flag is the opposite of focus: losing focus pauses the world, if there is one.
    if (engine::World* w = engine::World::Current()) w->SendApplicationPause(!focused);
}

const std::vector<std::string>& AdScreen::Formats() {
    static const std::vector<std::string> all = {"banner", "mrec", "interstitial", "rewarded", "app_open"};
    return all;
}

bool AdScreen::Show(FullScreenAd ad) {
    auto& s = Scr();
    // Refused with no record and no callback; the caller learns of it only from the return value.
    if (s.current) return false;
    ad.shownAt = Sandbox::Now();
    Sandbox::Record(ad.network, "screen", "shown", {{"format", ad.format}, {"unit", ad.unit}});
    // Stored before the focus changes, so pause handlers already find the ad through Current.
    s.current = std::move(ad);
    SetFocus(false);
    return true;
}

const FullScreenAd* AdScreen::Current() { return Scr().current ? &*Scr().current : nullptr; }

bool AdScreen::Close(bool watched) {
    auto& s = Scr();
    if (!s.current) return false;
    FullScreenAd ad = std::move(*s.current);
    // The slot is emptied before the callbacks run, so the closed handler can show the next ad at
    // once.
    s.current.reset();
    // Closing as watched pays a reward that Tick has not paid yet, even before rewardAfter has
    // passed; skipping pays nothing.
    if (watched && ad.rewarded && ad.pays && !ad.rewardGiven && ad.reward) ad.reward();
    Sandbox::Record(ad.network, "screen", watched ? "closed" : "skipped", {{"format", ad.format}, {"unit", ad.unit}});
    // As on a phone: the game is back in front, then hears that the ad closed.
    SetFocus(true);
    if (ad.closed) ad.closed();
    return true;
}

bool AdScreen::Click(const std::string& format) {
    auto& s = Scr();
    // The full-screen ad is tried first; banners are considered only if it does not match, and
    // then only visible ones.
    if (s.current && FormatMatches(format, s.current->network, s.current->format)) {
        Sandbox::Record(s.current->network, "screen", "clicked", {{"format", s.current->format}});
        if (s.current->clicked) s.current->clicked();
        return true;
    }
    for (auto& b : s.banners)
        if (b.visible && FormatMatches(format, b.network, b.format)) {
            Sandbox::Record(b.network, "screen", "clicked", {{"format", b.format}, {"unit", b.unit}});
            auto click = b.clicked; // the handler may remove the banner
            if (click) click();
            // Stop at the first match: the handler may have changed the list this loop walks.
            return true;
        }
    return false;
}

void AdScreen::Tick(double now) {
    auto& s = Scr();
    if (!s.current) return;
    FullScreenAd& ad = *s.current;
    if (ad.rewarded && ad.pays && !ad.rewardGiven && now - ad.shownAt >= ad.rewardAfter) {
        // Marked before the call, so the reward is not paid again on the next tick.
        ad.rewardGiven = true;
        if (ad.reward) ad.reward();
    }
    // Looks at s.current again instead of ad, since the reward handler may have closed the ad and
    // left that reference dangling. A closeAfter of 0 or less means the ad stays until Close is
    // called.
    if (s.current && s.current->closeAfter > 0 && now - s.current->shownAt >= s.current->closeAfter) Close(true);
}

uint64_t AdScreen::AddBanner(BannerSlot slot) {
    // Ids start at 1 and are not reused until Reset starts the numbering over.
    slot.id = Scr().nextId++;
    Scr().banners.push_back(std::move(slot));
    return Scr().banners.back().id;
}

BannerSlot* AdScreen::Banner(uint64_t id) {
    for (auto& b : Scr().banners)
        if (b.id == id) return &b;
    return nullptr;
}

void AdScreen::RemoveBanner(uint64_t id) {
    std::erase_if(Scr().banners, [id](const BannerSlot& b) { return b.id == id; });
}

std::vector<BannerSlot> AdScreen::Banners() { return Scr().banners; }

void AdScreen::SetLoaded(const std::string& network, const std::string& format, const std::string& unit, bool loaded) {
    Scr().loaded[network + ":" + format + ":" + unit] = loaded;
}

// The strongest state among all matches wins: shown, then loaded, then hidden, then none. A hidden
// banner that has an ad therefore reads "loaded".
std::string AdScreen::StateOf(const std::string& query) {
    auto& s = Scr();
    if (s.current && FormatMatches(query, s.current->network, s.current->format)) return "shown";
    bool loaded = false, exists = false;
    for (auto& b : s.banners)
        if (FormatMatches(query, b.network, b.format)) {
            if (b.visible) return "shown";
            exists = true;
            loaded = loaded || b.loaded;
        }
    for (auto& [key, on] : s.loaded) {
        // Cuts the key at its first two colons: in "net:banner:u1" they sit at 3 and 10, so the
        // format is the 6 characters from 4. A unit may contain colons itself.
        auto a = key.find(':'), c = key.find(':', a + 1);
        if (on && FormatMatches(query, key.substr(0, a), key.substr(a + 1, c - a - 1))) loaded = true;
    }
    if (loaded) return "loaded";
    return exists ? "hidden" : "none";
}

std::string AdScreen::Describe() {
    std::ostringstream out;
    auto& s = Scr();
    if (s.current)
        out << "on screen: " << s.current->network << " " << s.current->format << " (" << s.current->unit << ")"
            << (s.current->rewarded ? s.current->rewardGiven ? ", reward given" : ", reward pending" : "") << "\n";
    else
        out << "on screen: nothing\n";
    for (auto& b : s.banners)
        out << "banner view: " << b.network << " " << b.format << " (" << b.unit << ") at " << b.position
            << (b.visible ? ", visible" : ", hidden") << (b.loaded ? ", loaded" : ", no ad") << "\n";
    for (auto& [key, on] : s.loaded)
        if (on) out << "loaded: " << key << "\n";
    for (auto& f : Formats()) out << f << ": " << StateOf(f) << "\n";
    return out.str();
}

void AdScreen::Reset() {
    auto& s = Scr();
    bool wasUp = s.current.has_value();
    s = ScreenState{};
    // Gives the focus back without SendApplicationPause and without calling the ad's reward or
    // closed handler.
    if (wasUp) engine::Application::SetFocused(true);
}

} // namespace services
