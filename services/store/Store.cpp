#include "services/store/Store.h"

#include "services/sandbox/Sandbox.h"

namespace services {
namespace {
constexpr const char* kService = "store";
StoreProfile& P() { return Sandbox::Profile().store; }
std::string Err(const std::string& e) { return e.empty() ? "NoError" : e; }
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
} // namespace

const char* UpdateStatusName(UpdateStatus s) {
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
    if (immediate) return request; // the store's own screen takes over
    std::weak_ptr<UpdateRequest> weak = request;
    double t = 0;
    for (auto& s : P().flexibleStatuses) {
        t += P().latency;
        UpdateStatus status = StatusOf(s);
        Sandbox::Answer(t, [weak, status] {
            auto r = weak.lock();
            if (!r) return;
            r->status = status;
            Sandbox::Record(kService, "event", "UpdateStatus", {{"status", UpdateStatusName(status)}});
            r->Completed.Raise(r.get());
        });
    }
    return request;
}

void AppUpdateManager::CompleteUpdate(std::function<void(std::string)> done, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "CompleteUpdate");
    auto cb = Guarded(owner, std::move(done));
    Sandbox::Answer(P().latency, [cb] {
        Sandbox::Record(kService, "event", "UpdateCompleted", {{"error", Err(P().completeError)}});
        if (cb) cb(Err(P().completeError));
    });
}

void ReviewManager::RequestReviewFlow(std::function<void(std::string, std::optional<ReviewTicket>)> done, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "RequestReviewFlow");
    auto cb = Guarded(owner, std::move(done));
    Sandbox::Answer(P().latency, [cb] {
        std::string e = Err(P().reviewError);
        Sandbox::Record(kService, "event", "ReviewFlowRequested", {{"error", e}});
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
