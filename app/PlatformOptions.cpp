#include "app/GameHost.h"
#include "engine/platform/Application.h"

namespace app {

void ApplyPlatformOptions(const Options& options) {
    if (options.offline) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    if (options.memoryMb) engine::Application::SetSystemMemorySizeOverride(*options.memoryMb);
}

} // namespace app
