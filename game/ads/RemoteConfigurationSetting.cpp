#include "game/ads/RemoteConfigurationSetting.h"

#include "engine/core/Reflection.h"

namespace game {

engine::Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance;

void RemoteConfigurationSetting::Register(engine::TypeRegistry& r) {
    r.Add<RemoteConfigurationSetting>("RemoteConfigurationSetting")
        .Field("InGameAd", &RemoteConfigurationSetting::InGameAd)
        .Field("AdInterval", &RemoteConfigurationSetting::AdInterval)
        .Field("FirstAdInterval", &RemoteConfigurationSetting::FirstAdInterval)
        .Field("PrivacyLink", &RemoteConfigurationSetting::PrivacyLink)
        .Field("MoreLink", &RemoteConfigurationSetting::MoreLink);
}

} // namespace game
