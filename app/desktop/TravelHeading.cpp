/*
 * Latches a world heading when the held keys change or first go down, then each frame turns it
 * back into camera-relative axes and a limited yaw step.
 */
#include "app/desktop/TravelHeading.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace app::desktop {

TravelHeading::Steer TravelHeading::Update(glm::vec2 keys, bool looking, float cameraYaw, float viewYaw, float dt) {
    Steer out;
    out.move = keys;
    bool finite = std::isfinite(cameraYaw) && std::isfinite(viewYaw) && std::isfinite(dt);
    if (looking || !finite || glm::dot(keys, keys) < 1e-10f) {
        latched_ = false;
        return out;
    }
    if (!latched_ || keys != keys_) {
        latched_ = true;
        keys_ = keys;
        // With x passed first, keys (0,1) add 0 degrees, (1,0) adds 90 and (0,-1) adds 180.
        heading_ = cameraYaw + glm::degrees(std::atan2(keys.x, keys.y));
    }
    // The way to go, against the camera: the cat keeps its heading while the view turns.
    float rel = glm::radians(engine::DeltaAngle(cameraYaw, heading_));
    out.move = glm::length(keys) * glm::vec2(std::sin(rel), std::cos(rel));
    float step = std::max(0.0f, swingDegreesPerSecond) * std::max(0.0f, dt);
    // At 240 degrees per second and a dt of 1/60 the view turns at most 4 degrees, and never past
    // the heading.
    out.turnDegrees = std::clamp(engine::DeltaAngle(viewYaw, heading_), -step, step);
    return out;
}

} // namespace app::desktop
