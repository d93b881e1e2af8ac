#include "app/runner/Runner.h"

namespace app {

// aim: arrives with the play world.
void AddWorldCommands(Runner&) {}

} // namespace app
