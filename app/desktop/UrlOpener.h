#pragma once
#include <string>

namespace app::desktop {

// Starts `program` (looked up on PATH) with `argument` as its single argument, never through
// a shell. False with `error` set when it could not start. The child is reaped by ReapChildren.
bool SpawnWithArgument(const std::string& program, const std::string& argument, std::string& error);
// Collects children started above that have finished; never blocks.
void ReapChildren();
// Children started above and not reaped yet.
size_t PendingChildren();

// Points engine::Application::urlOpener at the desktop's opener (xdg-open).
void InstallDesktopUrlOpener();

} // namespace app::desktop
