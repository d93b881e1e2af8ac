/*
 * Late in the frame, turns the spinner about its Y axis by elapsed time and, when following, takes
 * the main camera's rotation and a place offset from it, with a scale tied to the zoom.
 */
#include "game/core/Turntable.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace game {

void Turntable::LateUpdate() {
    float dt = engine::Time::deltaTime();
    if (spinner && std::isfinite(degreesPerSecond)) spinner->Rotate(glm::vec3(0, degreesPerSecond * dt, 0));
    engine::Camera* cam = engine::Camera::main();
    if (!followCamera || !cam) return;
    engine::Transform* c = cam->transform();
    // Rotating the offset first puts it in the camera's axes, so the stage keeps its place in view
    // as the camera turns.
    glm::vec3 p = c->position() + c->rotation() * offset;
    if (!engine::IsFinite(p)) return;
    transform()->SetPosition(p);
    transform()->SetRotation(c->rotation());
    // At orthographicSize 5 and referenceSize 10, k is 0.5, so size 1 becomes scale 0.5; a
    // perspective camera gives k = 1.
    float k = cam->orthographic && referenceSize > 0 && std::isfinite(cam->orthographicSize) ? cam->orthographicSize / referenceSize : 1.0f;
    if (std::isfinite(size * k) && size * k > 0) transform()->SetLocalScale(glm::vec3(size * k));
}

void Turntable::Register(engine::TypeRegistry& r) {
    r.Add<Turntable>("Turntable")
        .Field("spinner", &Turntable::spinner)
        .Field("degreesPerSecond", &Turntable::degreesPerSecond)
        .Field("followCamera", &Turntable::followCamera)
        .Field("offset", &Turntable::offset)
        .Field("size", &Turntable::size)
        .Field("referenceSize", &Turntable::referenceSize);
}

} // namespace game
