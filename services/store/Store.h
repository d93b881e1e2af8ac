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

struct ReviewTicket {};
class ReviewManager {
public:
    void RequestReviewFlow(std::function<void(std::string errorCode, std::optional<ReviewTicket>)> done, const engine::Object* owner = nullptr);
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(std::string errorCode)> done, const engine::Object* owner = nullptr);
};

} // namespace services
