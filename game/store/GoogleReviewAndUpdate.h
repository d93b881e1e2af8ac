#pragma once
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "services/store/Store.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The store's in-app update (checked once when its scene starts; immediate or flexible
// by the remote Force_update) and its in-app review flow. Failures are only logged.
class GoogleReviewAndUpdate : public engine::Component {
public:
    static engine::Ref<GoogleReviewAndUpdate> Instace; // the component created last

    std::unique_ptr<services::ReviewManager> reviewManager;
    std::optional<services::ReviewTicket> reviewInfo;
    std::unique_ptr<services::AppUpdateManager> appUpdateManager;
    std::shared_ptr<services::UpdateRequest> flexibleUpdateRequest;
    bool isCompletingUpdate = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestReview();
    void CheckForUpdate();

    bool ReviewUnderWay() const { return reviewUnderWay_; }
    static void Register(engine::TypeRegistry& r);

private:
    void OnUpdateInfo(const services::AppUpdateInfo& info);
    void ChooseUpdate(const services::AppUpdateInfo& info);
    void StartImmediateUpdate(const services::AppUpdateInfo& info);
    void StartFlexibleUpdate(const services::AppUpdateInfo& info);
    void OnFlexibleUpdateCompleted(const services::UpdateRequest& request);
    engine::Routine CompleteFlexibleUpdate();

    // An available update waiting for the remote configuration's first fetch.
    std::optional<services::AppUpdateInfo> waitingInfo_;
    bool reviewUnderWay_ = false;
};

} // namespace game
