#pragma once
#include "app/desktop/InputEvents.h"
#include "app/desktop/LookMapper.h"
#include "app/desktop/TravelHeading.h"

namespace app::desktop {

// Hands one frame of desktop input to the engine: devices into engine::Input (the UI's event
// system reads it at frame start), and the keyboard and right-drag into the virtual controls,
// as overrides that are cleared again on release so on-screen controls keep working.
// Call once per frame before World::Frame.
class EngineInputFeed {
public:
    // A right-drag across the whole window turns the view this far.
    float degreesPerWidth = 180.0f;

    // `dt` is the frame time the world is about to run with.
    void Feed(const FrameInput& in, float dt = 1.0f / 60.0f);

    // The pointer is over a UI raycast target that is not one of the virtual controls
    // (a look pad or joystick area must not swallow the keyboard).
    static bool PointerOverUi(glm::vec2 mousePosition);

private:
    void FeedDevices(const FrameInput& in);
    void FeedControls(const FrameInput& in, float dt);
    // The move axes for held keys, steered by the travel heading; also its view turn.
    TravelHeading::Steer SteerKeys(glm::vec2 keys, float dt);

    bool axesSet_ = false;
    bool lookSet_ = false;
    bool sprintHeld_ = false;
    bool lookDrag_ = false; // a right-drag that began off the UI
    bool lookStill_ = false; // one still reading is owed before the look axes are let go
    LookMapper look_;
    TravelHeading heading_;
};

} // namespace app::desktop
