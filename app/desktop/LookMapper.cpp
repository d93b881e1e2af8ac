#include "app/desktop/LookMapper.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

glm::vec2 LookMapper::Axes(glm::vec2 degrees, float dt) {
    if (std::isfinite(degrees.x) && std::isfinite(degrees.y)) pending_ += degrees;
    const glm::vec2 still(kStill, 0.0f);
    if (!(degreesPerUnit > 0) || !(inputScale > 0)) return still;
    float keep = 1.0f - std::clamp(std::isfinite(dt) ? dt * easeRate : 1.0f, 0.0f, 1.0f);
    glm::vec2 look = pending_ / degreesPerUnit;
    // A frame so long that the reading is eased away at once turns nothing: wait for the next.
    if (keep < 0.05f || glm::length(look) < deadZone) return still;
    pending_ = glm::vec2(0.0f);
    return look / (inputScale * keep);
}

} // namespace app::desktop
