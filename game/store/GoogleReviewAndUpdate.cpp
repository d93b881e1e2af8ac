/*
 * Runs two separate store flows, both driven by callbacks. The update flow goes from
 * CheckForUpdate through OnUpdateInfo to ChooseUpdate, which starts an immediate or a flexible
 * update; a flexible one is completed by a coroutine once it is downloaded. The review flow first
 * requests a ticket and then launches the review with it. Callbacks hold an engine::Ref to the
 * component and test it before use, since a reply may come after the component is gone.
 */
#include "game/store/GoogleReviewAndUpdate.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/ads/RemoteConfigurationSetting.h"

namespace game {

using services::AppUpdateType;
using services::UpdateStatus;

engine::Ref<GoogleReviewAndUpdate> GoogleReviewAndUpdate::Instace;

void GoogleReviewAndUpdate::Register(engine::TypeRegistry& r) {
    r.Add<GoogleReviewAndUpdate>("GoogleReviewAndUpdate")
        .Method("RequestReview", &GoogleReviewAndUpdate::RequestReview)
        .Method("CheckForUpdate", &GoogleReviewAndUpdate::CheckForUpdate);
}

void GoogleReviewAndUpdate::Awake() { Instace = this; }

void GoogleReviewAndUpdate::OnDestroy() {
    // A component that has already been replaced as Instace must not clear its successor.
    if (Instace.Get() == this) Instace = nullptr;
}

void GoogleReviewAndUpdate::Start() {
    appUpdateManager = std::make_unique<services::AppUpdateManager>();
    CheckForUpdate();
}

void GoogleReviewAndUpdate::CheckForUpdate() {
    // This method is also registered by name, so it creates the manager itself if Start has not
    // run yet.
    if (!appUpdateManager) appUpdateManager = std::make_unique<services::AppUpdateManager>();
    engine::Ref<GoogleReviewAndUpdate> self(this);
    appUpdateManager->GetAppUpdateInfo(
        [self](services::AppUpdateInfo info) {
            if (self) self->OnUpdateInfo(info);
        },
        this);
}

void GoogleReviewAndUpdate::OnUpdateInfo(const services::AppUpdateInfo& info) {
    if (info.errorCode != "NoError") {
        engine::Log::Error("Update check failed: " + info.errorCode);
        return;
    }
    if (info.availability != services::UpdateAvailability::UpdateAvailable) {
        engine::Log::Info("No update available");
        return;
    }
    // Before the first fetch Force_update holds only its default: a forced update would
    // be taken for a flexible one. The kind is chosen once the fetch has been applied.
    RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
    // Without a configuration component there is nothing to wait for, and ChooseUpdate then treats
    // the update as not forced.
    if (remote && !remote->Fetched()) {
        // A filled waitingInfo_ also means that a listener is already attached. A second check
        // during the wait therefore only replaces the stored info; adding another listener would
        // be needless.
        bool listening = waitingInfo_.has_value();
        waitingInfo_ = info;
        if (listening) return;
        engine::Log::Info("Update available; its kind waits for the remote configuration");
        engine::Ref<GoogleReviewAndUpdate> self(this);
        remote->FetchApplied.AddListener(this, [self] {
            // If FetchApplied fires again, waitingInfo_ is empty and the listener does nothing, so
            // one stored info starts at most one update.
            if (!self || !self->waitingInfo_) return;
            services::AppUpdateInfo waiting = *self->waitingInfo_;
            self->waitingInfo_.reset();
            self->ChooseUpdate(waiting);
        });
        return;
    }
    ChooseUpdate(info);
}

void GoogleReviewAndUpdate::ChooseUpdate(const services::AppUpdateInfo& info) {
    RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
    // The two kinds do not stand in for each other: with Force_update on, an update that does not
    // allow the immediate kind is not started at all, and likewise for flexible with it off.
    if (remote && remote->Force_update) {
        if (info.IsUpdateTypeAllowed(AppUpdateType::Immediate)) StartImmediateUpdate(info);
    } else if (info.IsUpdateTypeAllowed(AppUpdateType::Flexible)) {
        StartFlexibleUpdate(info);
    }
}

void GoogleReviewAndUpdate::StartImmediateUpdate(const services::AppUpdateInfo& info) {
    appUpdateManager->StartUpdate(info, services::AppUpdateOptions{AppUpdateType::Immediate, false});
}

void GoogleReviewAndUpdate::StartFlexibleUpdate(const services::AppUpdateInfo& info) {
    // The request is kept in a member so that it stays owned while its Completed callback is
    // pending.
    flexibleUpdateRequest = appUpdateManager->StartUpdate(info, services::AppUpdateOptions{AppUpdateType::Flexible, false});
    engine::Ref<GoogleReviewAndUpdate> self(this);
    flexibleUpdateRequest->Completed.Add(this, [self](services::UpdateRequest* request) {
        if (self && request) self->OnFlexibleUpdateCompleted(*request);
    });
}

void GoogleReviewAndUpdate::OnFlexibleUpdateCompleted(const services::UpdateRequest& request) {
    if (request.errorCode != "NoError") {
        engine::Log::Error("Flexible update failed: " + request.errorCode);
        return;
    }
    if (request.status == UpdateStatus::Downloaded) {
        // A repeated Downloaded report must not start a second completion. The flag is cleared
        // only when completing fails, which lets a later report try again.
        if (isCompletingUpdate) return;
        isCompletingUpdate = true;
        StartCoroutine(CompleteFlexibleUpdate());
        return;
    }
    engine::Log::Info(std::string("Flexible update completed with status: ") + services::UpdateStatusName(request.status));
}

engine::Routine GoogleReviewAndUpdate::CompleteFlexibleUpdate() {
    engine::Log::Info("Update downloaded; completing update to restart app.");
    engine::AsyncResult<std::string> done;
    // The callback's copy of done delivers the error text to the coroutine, which is suspended at
    // co_await until then.
    appUpdateManager->CompleteUpdate([done](std::string error) mutable { done.Set(std::move(error)); }, this);
    std::string error = co_await done;
    if (error != "NoError") {
        isCompletingUpdate = false;
        engine::Log::Error("CompleteUpdate failed: " + error);
    }
}

void GoogleReviewAndUpdate::RequestReview() {
    // A second request would replace the manager under the first flow's callbacks.
    if (reviewUnderWay_) {
        engine::Log::Info("Review request ignored: a review flow is already under way");
        return;
    }
    // Set before the request goes out and cleared on both ways out, a failed request and a
    // finished flow; if one of them left it set, later review requests would be ignored.
    reviewUnderWay_ = true;
    reviewManager = std::make_unique<services::ReviewManager>();
    engine::Ref<GoogleReviewAndUpdate> self(this);
    reviewManager->RequestReviewFlow(
        [self](std::string error, std::optional<services::ReviewTicket> ticket) {
            if (!self) return;
            // A missing ticket counts as failure even when the error reads "NoError", because the
            // launch below dereferences it.
            if (error != "NoError" || !ticket) {
                self->reviewUnderWay_ = false;
                engine::Log::Info("Review request failed: " + error);
                return;
            }
            self->reviewInfo = ticket;
            self->reviewManager->LaunchReviewFlow(
                *self->reviewInfo,
                [self](std::string) {
                    // The result string of the launch is not looked at: the ticket is dropped and
                    // the flow is marked as over whatever it says.
                    if (!self) return;
                    self->reviewInfo.reset();
                    self->reviewUnderWay_ = false;
                    engine::Log::Info("Review completed");
                },
                self.Get());
        },
        this);
}

} // namespace game
