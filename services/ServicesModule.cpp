/*
 * Ties the service layer to a world's lifetime. A system resets the services when it is built and
 * again when it is destroyed, and at each frame start it beats the watchdog and then pumps the
 * sandbox for its world. ResetServices calls the services' own reset functions in turn.
 */
#include "services/ServicesModule.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "services/adnetwork/AdNetworkSdk.h"
#include "services/attribution/Attribution.h"
#include "services/bridge/AndroidBridge.h"
#include "services/consent/ConsentSdk.h"
#include "services/mediation/MediationSdk.h"
#include "services/notifications/Notifications.h"
#include "services/remoteconfig/RemoteConfig.h"
#include "services/sandbox/Sandbox.h"
#include "services/sandbox/SandboxWorker.h"
#include "services/store/Store.h"

namespace services {
namespace {

// Delivers the stand-ins' answers at the start of each frame.
class ServicesSystem final : public engine::System {
public:
    explicit ServicesSystem(engine::World& world) : world_(world) { ResetServices(); }
    ~ServicesSystem() override {
        // The worker is stopped before the services' state is cleared.
        SandboxWorker::Stop();
        ResetServices();
    }
    void OnFrameStart() override {
        // Beating first stores the new frame number, so a hang inside the pump is reported against
        // the current frame.
        ANRSupervisor::Beat(world_.Time().frameCount);
        Sandbox::Pump(world_);
    }

private:
    engine::World& world_;
};

} // namespace

void RegisterServiceTypes(engine::TypeRegistry&) {}

void AddServiceSystems(engine::World& world) { world.AddSystem<ServicesSystem>(world); }

void ResetServices() {
    Sandbox::ResetAll();
    MediationSdk::Reset();
    AdNetworkSdk::Reset();
    RemoteConfigService::Reset();
    ResetConsent();
    Notifications::Reset();
    StoreScreen::Reset();
    AndroidBridge::Reset();
}

} // namespace services
