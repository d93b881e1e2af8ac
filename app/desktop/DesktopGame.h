#pragma once
#include "app/Options.h"

namespace app::desktop {

// The desktop player: the game's start-up, then a window frame loop on the wall clock until
// the window closes, the game quits or `--screenshot` is taken. Returns the exit status.
int RunDesktop(const Options& options);

} // namespace app::desktop
