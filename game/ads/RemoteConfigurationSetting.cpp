#include "game/ads/RemoteConfigurationSetting.h"

namespace game {

engine::Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance;

} // namespace game
