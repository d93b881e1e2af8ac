/*
 * Creates and starts the Java class ANRSupervisor from the first instance to reach Start, and
 * keeps that instance's object across scene loads. Later copies destroy themselves before touching
 * the supervisor.
 */
#include "game/store/PreemptANRs.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "services/bridge/AndroidBridge.h"

namespace game {

engine::Ref<PreemptANRs> PreemptANRs::kept_;

namespace {
void CallSupervisor(const char* method) {
    // A Java failure, such as a missing class, is logged here and the game carries on without the
    // watchdog.
    try {
        services::AndroidJavaClass("ANRSupervisor").CallStatic(method);
    } catch (const services::AndroidJavaException& e) {
        engine::Log::Error(std::string("PreemptANRs: ANRSupervisor.") + method + " failed: " + e.what());
    }
}
} // namespace

void PreemptANRs::Register(engine::TypeRegistry& r) {
    r.Add<PreemptANRs>("PreemptANRs").Method("OnTestButtonClicked", &PreemptANRs::OnTestButtonClicked);
}

void PreemptANRs::Start() {
    // The scene that holds it may load again: the copy kept from the first start serves the run.
    if (kept_ && kept_.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    kept_ = this;
    engine::DontDestroyOnLoad(gameObject());
    CallSupervisor("create");
    CallSupervisor("start");
}

void PreemptANRs::OnDestroy() {
    // A discarded copy also gets here and must leave the kept instance registered.
    if (kept_.Get() == this) kept_ = nullptr;
}

void PreemptANRs::OnTestButtonClicked() {
    CallSupervisor("start");
    CallSupervisor("generateANROnMainThreadTEST");
}

} // namespace game
