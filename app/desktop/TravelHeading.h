#pragma once
#include <glm/glm.hpp>

namespace app::desktop {

// Keyboard moves are read against the camera, so "back" alone runs the cat at the
// camera and shows its face. While the same keys stay held with no look drag, the
// cat keeps the world heading it set off in and the view swings round behind it,
// as third-person games do; new keys, a look drag or letting go start afresh.
class TravelHeading {
public:
    float swingDegreesPerSecond = 240.0f;

    struct Steer {
        glm::vec2 move{0.0f};  // the move axes to hold, against the camera as it is now
        float turnDegrees = 0; // yaw to add to the view this frame
    };
    // `keys` the held move keys; `cameraYaw` the yaw the cat's moves are read against
    // (the camera's); `viewYaw` the yaw the view is heading for (the rig's target).
    Steer Update(glm::vec2 keys, bool looking, float cameraYaw, float viewYaw, float dt);
    void Reset() { latched_ = false; }

private:
    bool latched_ = false;
    glm::vec2 keys_{0.0f};
    float heading_ = 0; // world yaw, degrees
};

} // namespace app::desktop
