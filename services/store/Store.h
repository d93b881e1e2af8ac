#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/sandbox/SdkEvent.h"

namespace services {

// Stand-ins for the store's in-app update and in-app review services.
enum class UpdateAvailability { Unknown = 0, UpdateNotAvailable = 1, UpdateAvailable = 2, DeveloperTriggeredUpdateInProgress = 3 };
enum class AppUpdateType { Immediate, Flexible };
enum class UpdateStatus { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };
const char* UpdateStatusName(UpdateStatus s);

struct AppUpdateInfo {
    std::string errorCode = "NoError";
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    bool immediateAllowed = false;
    bool flexibleAllowed = false;
    bool IsUpdateTypeAllowed(AppUpdateType t) const { return t == AppUpdateType::Immediate ? immediateAllowed : flexibleAllowed; }
};
struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Flexible;
    bool allowAssetPackDeletion = false;
};
struct UpdateRequest {
    std::string errorCode = "NoError";
    UpdateStatus status = UpdateStatus::Unknown;
    SdkEvent<UpdateRequest*> Completed; // each status change
};

class AppUpdateManager {
public:
    void GetAppUpdateInfo(std::function<void(AppUpdateInfo)> done, const engine::Object* owner = nullptr);
    std::shared_ptr<UpdateRequest> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);
    void CompleteUpdate(std::function<void(std::string errorCode)> done, const engine::Object* owner = nullptr);
};

// What the store puts on the screen, for the desktop's overlay and the runner: the
// immediate update holds the whole screen until it is installed; a flexible download
// shows its progress and, once the game completes it, a prompt to restart.
enum class StoreView { None, Immediate, Flexible, RestartPrompt };
struct StoreScreenState {
    StoreView view = StoreView::None;
    UpdateStatus status = UpdateStatus::Unknown;
    double progress = 0; // 0..1 of the download
};
class StoreScreen {
public:
    static StoreScreenState Current();
    // "none", "immediate", "flexible" or "restart_prompt".
    static const char* ViewName(StoreView v);
    // The player restarts the app from the prompt; false when no prompt is up.
    static bool Restart();
    static std::string Describe();
    static void Reset();
};

struct ReviewTicket {};
class ReviewManager {
public:
    void RequestReviewFlow(std::function<void(std::string errorCode, std::optional<ReviewTicket>)> done, const engine::Object* owner = nullptr);
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(std::string errorCode)> done, const engine::Object* owner = nullptr);
};

} // namespace services
