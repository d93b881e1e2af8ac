#pragma once
#include "app/desktop/InputEvents.h"

namespace app::desktop {

// Hands one frame of desktop input to the engine: devices into engine::Input (the UI's event
// system reads it at frame start), and the keyboard and right-drag into the virtual controls,
// as overrides that are cleared again on release so on-screen controls keep working.
// Call once per frame before World::Frame.
class EngineInputFeed {
public:
    // Control units per pixel of right-drag; a look pad reads a drag the same way.
    float lookSensitivity = 0.1f;

    void Feed(const FrameInput& in);

    // The pointer is over a UI raycast target that is not one of the virtual controls
    // (a look pad or joystick area must not swallow the keyboard).
    static bool PointerOverUi(glm::vec2 mousePosition);

private:
    void FeedDevices(const FrameInput& in);
    void FeedControls(const FrameInput& in);

    bool axesSet_ = false;
    bool lookSet_ = false;
    bool sprintHeld_ = false;
    bool lookDrag_ = false; // a right-drag that began off the UI
};

} // namespace app::desktop
