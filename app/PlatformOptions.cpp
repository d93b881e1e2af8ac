#include "app/GameHost.h"

namespace app {

// Reachability and memory overrides arrive with the platform services.
void ApplyPlatformOptions(const Options&) {}

} // namespace app
