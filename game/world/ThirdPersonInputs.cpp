#include "game/world/ThirdPersonInputs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/Controls.h"

namespace game {

namespace {
// A broken axis must not poison the look or move record for good.
glm::vec2 FiniteOrZero(glm::vec2 v) { return engine::IsFinite(v) ? v : glm::vec2(0.0f); }
} // namespace

void ThirdPersonInputs::Update() {
    using engine::Controls;
    move = FiniteOrZero(glm::vec2(Controls::GetAxis("Horizontal"), Controls::GetAxis("Vertical")) * moveSensitivity);

    glm::vec2 l = FiniteOrZero(glm::vec2(Controls::GetAxis("Mouse X"), Controls::GetAxis("Mouse Y")) * lookSensitivity);
    // A still pad keeps the last drag so it can ease out below.
    if (glm::dot(l, l) >= 1e-10f) look = l;

    jump = Controls::GetButtonDown("Jump");
    sprint = Controls::GetButton("Sprint");

    float t = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
    if (!std::isfinite(t)) t = 1.0f;
    look = FiniteOrZero(look * (1.0f - t));
    if (glm::length(look) < 0.01f) look = glm::vec2(0.0f);
}

void ThirdPersonInputs::OnApplicationFocus(bool) { engine::Controls::cursorLocked = cursorLocked; }

} // namespace game
