/*
 * Plays the store's side of in-app updates and reviews from a scripted profile: the managers
 * record each call with the sandbox and deliver results later through Sandbox::Answer. Update
 * flows share one Screen, which StartUpdate sets up, Step moves from status to status and
 * StoreScreen reads for display. A successful CompleteUpdate ends in a restart prompt, and its
 * callback waits there until StoreScreen::Restart runs it. The review calls leave the screen
 * alone.
 */
#include "services/store/Store.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {
constexpr const char* kService = "store";
// Returns a reference to the live profile, so a delayed answer sees the values at the moment it
// runs, not those at the call.
StoreProfile& P() { return Sandbox::Profile().store; }
std::string Err(const std::string& e) { return e.empty() ? "NoError" : e; }
// Matches the profile's status words exactly, in lower case; other text, the empty string
// included, becomes Unknown.
UpdateStatus StatusOf(const std::string& s) {
    if (s == "pending") return UpdateStatus::Pending;
    if (s == "downloading") return UpdateStatus::Downloading;
    if (s == "downloaded") return UpdateStatus::Downloaded;
    if (s == "installing") return UpdateStatus::Installing;
    if (s == "installed") return UpdateStatus::Installed;
    if (s == "failed") return UpdateStatus::Failed;
    if (s == "cancelled") return UpdateStatus::Canceled;
    return UpdateStatus::Unknown;
}

// The store's screens: one update flow at a time; a newer one replaces the older.
struct Screen {
    // Number of the flow that owns the screen. A delayed step carries the number it was started
    // with, and one that no longer matches leaves the screen as it is.
    uint64_t flow = 0;
    StoreView view = StoreView::None;
    UpdateStatus status = UpdateStatus::Unknown;
    double downloadFrom = 0, downloadTo = 0;
    std::function<void()> onRestart;
};
Screen& Scr() {
    static Screen s;
    return s;
}
constexpr double kInstalledShownSeconds = 1.5;

// Downloaded is not among these: a flexible download still waits for CompleteUpdate, so its view
// must stay up.
bool Terminal(UpdateStatus s) {
    return s == UpdateStatus::Installed || s == UpdateStatus::Failed || s == UpdateStatus::Canceled;
}

// One status of flow `flow` at `t` seconds from now: the screen follows it, then `tell` runs.
void Step(uint64_t flow, double t, UpdateStatus status, std::function<void()> tell) {
    Sandbox::Answer(t, [flow, status, tell] {
        Screen& s = Scr();
        // A replaced flow no longer moves the screen, but its event is still recorded and its
        // `tell` still runs, so a request held from the older flow goes on receiving statuses.
        if (s.flow == flow) {
            s.status = status;
            if (status == UpdateStatus::Downloading) {
                s.downloadFrom = Sandbox::Now();
                s.downloadTo = s.downloadFrom + P().downloadSeconds;
            }
            // The immediate view is not closed here: it shows Installed a while longer, and the
            // last answer queued by StartUpdate closes it.
            if (s.view == StoreView::Flexible && Terminal(status)) s.view = StoreView::None;
        }
        Sandbox::Record(kService, "event", "UpdateStatus", {{"status", UpdateStatusName(status)}});
        if (tell) tell();
    });
}
} // namespace

const char* UpdateStatusName(UpdateStatus s) {
    // Indexed by the enum's value, so the names must stand in the order of UpdateStatus in
    // Store.h; a new status needs its name at the same place.
    static const char* names[] = {"Unknown", "Pending", "Downloading", "Downloaded", "Installing", "Installed", "Failed", "Canceled"};
    return names[int(s)];
}

void AppUpdateManager::GetAppUpdateInfo(std::function<void(AppUpdateInfo)> done, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "GetAppUpdateInfo");
    auto cb = Guarded(owner, std::move(done));
    Sandbox::Answer(P().latency, [cb] {
        AppUpdateInfo info;
        info.errorCode = Err(P().updateError);
        info.availability = P().updateAvailable ? UpdateAvailability::UpdateAvailable : UpdateAvailability::UpdateNotAvailable;
        // Both types are refused when no update is available, whatever the profile allows.
        info.immediateAllowed = P().updateAvailable && P().immediateAllowed;
        info.flexibleAllowed = P().updateAvailable && P().flexibleAllowed;
        Sandbox::Record(kService, "event", "AppUpdateInfo", {{"error", info.errorCode}, {"available", P().updateAvailable ? "true" : "false"}});
        if (cb) cb(info);
    });
}

std::shared_ptr<UpdateRequest> AppUpdateManager::StartUpdate(const AppUpdateInfo&, const AppUpdateOptions& options) {
    bool immediate = options.type == AppUpdateType::Immediate;
    Sandbox::Record(kService, "op", "StartUpdate", {{"type", immediate ? "immediate" : "flexible"}});
    auto request = std::make_shared<UpdateRequest>();
    Screen& screen = Scr();
    uint64_t flow = ++screen.flow;
    screen.view = immediate ? StoreView::Immediate : StoreView::Flexible;
    screen.status = UpdateStatus::Pending;
    screen.downloadFrom = screen.downloadTo = 0;
    if (immediate) {
        // The store's own screen takes over until the update is installed; the request is its own.
        Sandbox::SetForeground(false);
        // The steps are queued together, so `t` adds up from now. With a latency of 0.5 and
        // downloadSeconds of 4, Downloading comes at 0.5, Installing at 4.5, Installed at 5, and
        // the screen closes at 6.5.
        double t = P().latency;
        Step(flow, t, UpdateStatus::Downloading, {});
        t += P().downloadSeconds;
        Step(flow, t, UpdateStatus::Installing, {});
        t += P().latency;
        Step(flow, t, UpdateStatus::Installed, {});
        Sandbox::Answer(t + kInstalledShownSeconds, [flow] {
            if (Scr().flow != flow || Scr().view != StoreView::Immediate) return;
            Scr().view = StoreView::None;
            Sandbox::SetForeground(true);
        });
        return request;
    }
    // Queued steps do not keep the request alive: a caller that drops it gets no more Completed
    // events, while the screen still follows the flow.
    std::weak_ptr<UpdateRequest> weak = request;
    double t = 0;
    UpdateStatus previous = UpdateStatus::Pending;
    for (auto& s : P().flexibleStatuses) {
        // The wait depends on the status before: what follows Downloading waits for the whole
        // download, the rest for the latency. For pending, downloading, downloaded with a latency
        // of 0.5 and downloadSeconds of 4, the times are 0.5, 1 and 5.
        t += previous == UpdateStatus::Downloading ? P().downloadSeconds : P().latency;
        UpdateStatus status = StatusOf(s);
        Step(flow, t, status, [weak, status] {
            auto r = weak.lock();
            if (!r) return;
            // Set before the event is raised, so that handlers read the new status from the
            // request.
            r->status = status;
            r->Completed.Raise(r.get());
        });
        previous = status;
    }
    return request;
}

void AppUpdateManager::CompleteUpdate(std::function<void(std::string)> done, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "CompleteUpdate");
    auto cb = Guarded(owner, std::move(done));
    if (!P().completeError.empty()) {
        Sandbox::Answer(P().latency, [cb] {
            Sandbox::Record(kService, "event", "UpdateCompleted", {{"error", P().completeError}});
            if (cb) cb(P().completeError);
        });
        return;
    }
    // The downloaded update installs once the player restarts from the store's prompt.
    Sandbox::Answer(P().latency, [cb] {
        Screen& screen = Scr();
        screen.view = StoreView::RestartPrompt;
        screen.status = UpdateStatus::Downloaded;
        screen.onRestart = [cb] {
            Sandbox::Record(kService, "event", "UpdateCompleted", {{"error", "NoError"}});
            if (cb) cb("NoError");
        };
        Sandbox::Record(kService, "screen", "RestartPrompt");
    });
}

StoreScreenState StoreScreen::Current() {
    const Screen& s = Scr();
    StoreScreenState out{s.view, s.status, 0};
    // For a download from 10 to 14, the time 11 gives 0.25. A span of no length cannot be divided
    // by and falls to the next branch, which shows 0.
    if (s.status == UpdateStatus::Downloading && s.downloadTo > s.downloadFrom)
        out.progress = std::clamp((Sandbox::Now() - s.downloadFrom) / (s.downloadTo - s.downloadFrom), 0.0, 1.0);
    else if (s.status == UpdateStatus::Downloading) out.progress = 0;
    else if (int(s.status) >= int(UpdateStatus::Downloaded) && s.status != UpdateStatus::Failed && s.status != UpdateStatus::Canceled)
        out.progress = 1;
    return out;
}

const char* StoreScreen::ViewName(StoreView v) {
    switch (v) {
    case StoreView::None: return "none";
    case StoreView::Immediate: return "immediate";
    case StoreView::Flexible: return "flexible";
    case StoreView::RestartPrompt: return "restart_prompt";
    }
    return "none";
}

bool StoreScreen::Restart() {
    Screen& s = Scr();
    if (s.view != StoreView::RestartPrompt) return false;
    // Moved out first, because clearing the screen destroys the stored callback; run last, so that
    // it finds the screen already cleared.
    auto restart = std::move(s.onRestart);
    // The count goes on through the clearing, so steps still pending from the old flow cannot
    // match the next one.
    uint64_t flow = s.flow + 1;
    s = Screen{};
    s.flow = flow;
    Sandbox::Record(kService, "screen", "Restart");
    engine::Log::Info("store: the update is installed; the app restarts");
    if (restart) restart();
    return true;
}

std::string StoreScreen::Describe() {
    StoreScreenState s = Current();
    std::ostringstream out;
    out << "store: " << ViewName(s.view);
    if (s.view != StoreView::None)
        out << ", " << UpdateStatusName(s.status) << ", " << int(std::lround(s.progress * 100)) << "% downloaded";
    out << "\n";
    return out.str();
}

void StoreScreen::Reset() {
    // Read before the screen is cleared: only the immediate view takes the app out of the
    // foreground, so only then is focus given back.
    bool held = Scr().view == StoreView::Immediate;
    Scr() = Screen{};
    if (held) engine::Application::SetFocused(true);
}

void ReviewManager::RequestReviewFlow(std::function<void(std::string, std::optional<ReviewTicket>)> done, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "RequestReviewFlow");
    auto cb = Guarded(owner, std::move(done));
    Sandbox::Answer(P().latency, [cb] {
        std::string e = Err(P().reviewError);
        Sandbox::Record(kService, "event", "ReviewFlowRequested", {{"error", e}});
        // A ticket comes only with NoError; with an error the optional is empty.
        if (cb) cb(e, e == "NoError" ? std::optional<ReviewTicket>(ReviewTicket{}) : std::nullopt);
    });
}

void ReviewManager::LaunchReviewFlow(const ReviewTicket&, std::function<void(std::string)> done, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "LaunchReviewFlow");
    auto cb = Guarded(owner, std::move(done));
    Sandbox::Answer(P().latency, [cb] {
        Sandbox::Record(kService, "event", "ReviewFlowLaunched", {{"error", Err(P().launchError)}});
        if (cb) cb(Err(P().launchError));
    });
}

} // namespace services
