#include "app/runner/Runner.h"

namespace app {

// click, expect text, axis, button, online, focus, memory: they arrive with the UI layer.
void AddUiCommands(Runner&) {}

} // namespace app
