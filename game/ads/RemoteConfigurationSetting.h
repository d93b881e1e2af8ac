#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace game {

// Remote tuning values, one field per key. Only the values the game core reads are
// here so far; the fetch arrives with the advertising work.
class RemoteConfigurationSetting : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    static engine::Ref<RemoteConfigurationSetting> instance;

    bool InGameAd = false;
    float AdInterval = 80;
    float FirstAdInterval = 30;
    std::string PrivacyLink;
    std::string MoreLink;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.Get() == this) instance = nullptr;
    }
};

} // namespace game
