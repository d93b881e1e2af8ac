#pragma once
#include <glm/glm.hpp>

namespace app::desktop {

// Turns wanted view turns (degrees) into the look axes the cat reads, so that the view
// turns by exactly that much at any frame rate and stops the moment the mouse does.
// The cat's inputs scale a reading by their look sensitivity, ease it out over the
// following frames (by rate x frame time per frame, starting with the frame it arrives)
// and the controller turns a fixed number of degrees per unit, above a small dead zone.
// The mapper undoes the scale and the first frame's easing, gathers turns too small for
// the dead zone until they count, and writes a negligible reading on every other frame
// so that nothing is left to ease out: a touch pad still eases out as it always did.
class LookMapper {
public:
    // Kept in step with the cat's input and controller components.
    float inputScale = 2.0f;      // ThirdPersonInputs.lookSensitivity
    float degreesPerUnit = 4.0f;  // the controller's turn per unit of look
    float easeRate = 10.0f;       // the inputs' ease-out rate, per second
    float deadZone = 0.1f;        // a look shorter than this turns nothing

    // The axes ("Mouse X", "Mouse Y") to hold for the frame of length dt that turns the
    // view by `degrees` (x yaw right, y pitch down as a mouse moved up reads).
    glm::vec2 Axes(glm::vec2 degrees, float dt);
    // Forgets a gathered remainder (the drag ended).
    void Reset() { pending_ = glm::vec2(0.0f); }

    // A reading that replaces the last one without turning anything.
    static constexpr float kStill = 1e-4f;

private:
    glm::vec2 pending_{0.0f};
};

} // namespace app::desktop
