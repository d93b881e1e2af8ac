/*
 * Converts between screen pixels, viewport fractions and world space, and builds the view and
 * projection matrices. The screen methods scale pixels to or from viewport values and leave the
 * rest to the viewport methods. Both those and the projection matrix take their numbers from
 * Sanitized, so picking and drawing agree even when the fields hold odd values. The lens is
 * rebuilt on each call, so a changed field or window size takes effect at once. Cameras are looked
 * up in the current World.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/core/Screen.h"
#include "engine/math/Math.h"

namespace engine {
namespace {
float OrDefault(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
// Each component falls back on its own: a NaN x with a good y keeps the y.
glm::vec2 FiniteXY(const glm::vec3& p, glm::vec2 fallback) {
    return {std::isfinite(p.x) ? p.x : fallback.x, std::isfinite(p.y) ? p.y : fallback.y};
}
} // namespace

// At least 1, so a zero-sized window cannot cause a division by zero in aspect or in the pixel
// conversions.
int Camera::pixelWidth() const { return std::max(1, Screen::width()); }
int Camera::pixelHeight() const { return std::max(1, Screen::height()); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

// Scene data or a tween may leave odd values; the maths below must never divide by zero.
Camera::Lens Camera::Sanitized() const {
    Lens l;
    float fov = std::clamp(OrDefault(fieldOfView, 60.0f), 0.01f, 179.0f);
    l.tanHalfFov = std::tan(fov * 0.5f * Deg2Rad);
    l.aspect = aspect();
    l.nearZ = std::max(OrDefault(nearClipPlane, 0.3f), 1e-4f);
    // Follows nearZ because it is measured from it: near 5 with far 2 gives a far plane just
    // beyond 5.
    l.farZ = std::max(OrDefault(farClipPlane, 1000.0f), l.nearZ + 1e-3f);
    l.size = std::max(std::abs(OrDefault(orthographicSize, 5.0f)), 1e-4f);
    l.ortho = orthographic;
    return l;
}

// Uses position and rotation but no scale. A camera without a transform sits at the world origin.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    glm::mat4 camToWorld(1.0f);
    if (t) camToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // A point 5 units ahead has local z +5 and must become -5 in view space, so the mirror is
    // applied after the inverse.
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return flipZ * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    Lens l = Sanitized();
    if (l.ortho) {
        float h = l.size, w = l.size * l.aspect;
        return glm::orthoRH_NO(-w, w, -h, h, l.nearZ, l.farZ);
    }
    // Recovers the angle from the tangent, so the matrix uses the clamped field of view, in
    // radians.
    return glm::perspectiveRH_NO(2.0f * std::atan(l.tanHalfFov), l.aspect, l.nearZ, l.farZ);
}

// Viewport 0..1 becomes -1..1, then scales by the half extent of the view. With a 90 degree view
// (tangent 1), aspect 2 and z 10, viewport (1, 0.5) gives (20, 0, 10). In orthographic mode the
// extent does not depend on z.
glm::vec3 Camera::LocalFromViewport(glm::vec2 v, float z, const Lens& l) const {
    glm::vec2 ndc = v * 2.0f - 1.0f;
    if (l.ortho) return {ndc.x * l.size * l.aspect, ndc.y * l.size, z};
    return {ndc.x * l.tanHalfFov * l.aspect * z, ndc.y * l.tanHalfFov * z, z};
}

Ray Camera::ViewportPointToRay(const glm::vec3& vp) const {
    Lens l = Sanitized();
    glm::vec2 v = FiniteXY(vp, {0.5f, 0.5f});
    const Transform* t = transform();
    glm::vec3 pos = t ? t->position() : glm::vec3(0);
    glm::quat rot = t ? t->rotation() : glm::quat(1, 0, 0, 0);
    // The ray starts on the near plane, not at the camera position. Orthographic rays are parallel
    // and differ in origin alone.
    glm::vec3 nearPoint = LocalFromViewport(v, l.nearZ, l);
    glm::vec3 dir = l.ortho ? glm::vec3(0, 0, 1) : Normalize(nearPoint);
    if (dir == glm::vec3(0)) dir = {0, 0, 1};
    Ray r{pos + rot * nearPoint, Normalize(rot * dir)};
    // A broken result falls back to a ray from the camera position straight ahead.
    if (!IsFinite(r.origin) || !IsFinite(r.direction) || r.direction == glm::vec3(0)) r = Ray{pos, rot * glm::vec3(0, 0, 1)};
    return r;
}

Ray Camera::ScreenPointToRay(const glm::vec3& sp) const {
    glm::vec2 px = FiniteXY(sp, {pixelWidth() * 0.5f, pixelHeight() * 0.5f});
    return ViewportPointToRay({px.x / float(pixelWidth()), px.y / float(pixelHeight()), 0});
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    Lens l = Sanitized();
    glm::vec2 v = FiniteXY(vp, {0.5f, 0.5f});
    // z is measured along the forward axis, not along the ray. In perspective, z 0 puts every
    // viewport point at the camera position.
    float z = std::isfinite(vp.z) ? vp.z : l.nearZ;
    const Transform* t = transform();
    glm::vec3 local = LocalFromViewport(v, z, l);
    return t ? t->position() + t->rotation() * local : local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& sp) const {
    glm::vec2 px = FiniteXY(sp, {pixelWidth() * 0.5f, pixelHeight() * 0.5f});
    return ViewportToWorldPoint({px.x / float(pixelWidth()), px.y / float(pixelHeight()), sp.z});
}

// Undoes ViewportToWorldPoint: local (20, 0, 10) with tangent 1 and aspect 2 gives back (1, 0.5,
// 10). Behind a perspective camera the negative z mirrors x and y, so such a point can still land
// within 0..1; callers must check z as well.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& wp) const {
    if (!IsFinite(wp)) return glm::vec3(0);
    Lens l = Sanitized();
    const Transform* t = transform();
    glm::vec3 local = t ? Inverse(t->rotation()) * (wp - t->position()) : wp;
    glm::vec2 ndc;
    if (l.ortho) {
        ndc = {local.x / (l.size * l.aspect), local.y / l.size};
    } else {
        // On the camera plane itself the projection is undefined: nudge off it.
        float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        ndc = {local.x / (z * l.tanHalfFov * l.aspect), local.y / (z * l.tanHalfFov)};
    }
    glm::vec3 out((ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z);
    return IsFinite(out) ? out : glm::vec3(0.5f, 0.5f, local.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& wp) const {
    glm::vec3 v = WorldToViewportPoint(wp);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    if (!w) return out;
    for (Camera* c : w->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && !c->gameObject()->IsDestroyPending()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the order the world listed them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::Register(TypeRegistry& r) {
    r.Add<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("backgroundColor", &Camera::backgroundColor);
}

} // namespace engine
