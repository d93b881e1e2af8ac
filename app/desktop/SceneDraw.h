#pragma once
#include "app/desktop/DrawList.h"

namespace engine {
class World;
}

namespace app::desktop {

// What the world shows this frame, seen through Camera::main() (a default view without one),
// for a framebuffer of `width` x `height` pixels. Reads the world only, so tests can check it
// without a display.
DrawList BuildSceneDraw(const engine::World& world, int width, int height);

} // namespace app::desktop
