/*
 * Turns its object a little each frame, scaled by elapsed time: with y_axis 2, a 1/30 s frame
 * counts as 2 reference frames and turns 4 degrees, which is 120 degrees a second.
 */
#include "game/world/Rotator.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

void Rotator::Register(engine::TypeRegistry& r) {
    r.Add<Rotator>("Rotator")
        .Field("isRotate", &Rotator::isRotate)
        .Field("x_axis", &Rotator::x_axis)
        .Field("y_axis", &Rotator::y_axis)
        .Field("z_axis", &Rotator::z_axis);
}

void Rotator::Update() {
    if (!isRotate) return;
    float frames = engine::Time::deltaTime() * kReferenceRate;
    glm::vec3 step = glm::vec3(x_axis, y_axis, z_axis) * frames;
    // A NaN or infinite step would spoil the stored rotation for good.
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z)) return;
    transform()->Rotate(step, engine::Space::Self);
}

} // namespace game
