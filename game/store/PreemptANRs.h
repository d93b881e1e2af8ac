#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Starts the app's freeze watchdog once per run; its object lives across scene changes.
class PreemptANRs : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    // A test button: starts the watchdog and freezes the main thread on purpose.
    void OnTestButtonClicked();
    static void Register(engine::TypeRegistry& r);

private:
    static engine::Ref<PreemptANRs> kept_;
};

} // namespace game
