/*
 * Turns the sandbox profile and the command line into overrides on engine::Application, leaving
 * alone whatever neither of them sets.
 */
#include "app/GameHost.h"
#include "engine/platform/Application.h"
#include "services/sandbox/Sandbox.h"

namespace app {

void ApplyPlatformOptions(const Options& options) {
    using engine::NetworkReachability;
    const auto& device = services::Sandbox::Profile().device;
    if (device.memoryMb) engine::Application::SetSystemMemorySizeOverride(*device.memoryMb);
    if (device.reachability)
        engine::Application::SetInternetReachability(*device.reachability == 0   ? NetworkReachability::NotReachable
                                                     : *device.reachability == 1 ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                                                 : NetworkReachability::ReachableViaLocalAreaNetwork);
    // Comes after the profile's value so that the option wins: a profile with reachability 1 and
    // --offline ends as NotReachable.
    if (options.offline) engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    if (options.memoryMb) engine::Application::SetSystemMemorySizeOverride(*options.memoryMb);
}

} // namespace app
