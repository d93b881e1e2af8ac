/*
 * Pans and zooms an orthographic camera by touch, scroll or pointer. The input methods do not move
 * the camera but shift targetZoom and targetPosition within their limits; Update reads the touches
 * and then eases the camera toward both, so it can go on gliding after the fingers lift.
 * lastPanPosition links one pan step to the next and must be set at the start of a drag.
 */
#include "game/world/camZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

// The limits may come in either order, which std::clamp alone does not allow; a non-finite value
// counts as 0 before clamping.
float ClampRange(float v, float lo, float hi) {
    if (!std::isfinite(v)) v = 0;
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

} // namespace

void camZoom::Awake() {
    cam = GetComponent<engine::Camera>();
    if (cam) cam->orthographic = true;
    interacting_ = false;
    // The targets start at the camera's present state, so nothing moves until there is input.
    targetZoom = cam ? cam->orthographicSize : minZoom;
    targetPosition = transform()->position();
}

float camZoom::ClampZoom(float size) const {
    if (!std::isfinite(size)) size = targetZoom;
    return ClampRange(size, minZoom, maxZoom);
}

void camZoom::Update() {
    isZooming = false;
    interacting_ = false;
    HandleTouches();
    float dt = engine::Time::deltaTime();
    if (cam && std::fabs(cam->orthographicSize - targetZoom) > 0.01f) {
        cam->orthographicSize = engine::SmoothDamp(cam->orthographicSize, targetZoom, zoomVelocity, zoomSmoothTime, dt);
        isZooming = true;
    }
    glm::vec3 p = transform()->position();
    if (glm::distance(p, targetPosition) > 0.01f) {
        glm::vec3 v = panVelocity;
        glm::vec3 next = engine::SmoothDamp(p, targetPosition, v, panSmoothTime, dt);
        panVelocity = v;
        transform()->SetPosition(next);
        // Set again while the glide lasts, although HandleTouches clears it once no finger is
        // down, so interacting_ holds until the camera settles.
        isPanning = true;
    }
    interacting_ = isPanning || isZooming;
}

void camZoom::HandleTouches() {
    int count = engine::Input::touchCount();
    if (count == 0) {
        panFingerId = -1;
        isPanning = false;
        wasPinching_ = false;
        return;
    }
    if (count == 2) {
        isZooming = true;
        engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
        // Rebuilds the finger gap before this movement from the deltas. A gap growing from 100 to
        // 120 with zoomSpeedTouch 0.01 lowers the target size by 0.2, which zooms in.
        float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        float current = glm::length(a.position - b.position);
        targetZoom = ClampZoom(targetZoom - (current - previous) * zoomSpeedTouch);
        wasPinching_ = true;
        return;
    }
    // Three or more fingers change neither target.
    if (count != 1) return;
    engine::Touch t = engine::Input::GetTouch(0);
    glm::vec3 q(t.position.x, t.position.y, 0);
    if (t.phase == engine::TouchPhase::Began) {
        panFingerId = t.fingerId;
        lastPanPosition = q;
        isPanning = true;
    } else if (t.fingerId == panFingerId && (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary)) {
        isPanning = true;
        // The finger left after a pinch has moved since the pan last saw it: start from here.
        if (wasPinching_) lastPanPosition = q;
        PanTo(q);
    } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
        isPanning = false;
    }
    wasPinching_ = false;
}

void camZoom::PanTo(glm::vec3 q) {
    if (!cam) return;
    glm::vec3 a = cam->ScreenToWorldPoint(lastPanPosition);
    glm::vec3 b = cam->ScreenToWorldPoint(q);
    lastPanPosition = q;
    // Takes the world point under the old position minus the one under the new, so with a positive
    // panSpeed the camera moves against the drag and the scene follows the finger. The target's z
    // keeps its value from Awake.
    targetPosition.x = ClampRange(targetPosition.x + (a.x - b.x) * panSpeed, minX, maxX);
    targetPosition.y = ClampRange(targetPosition.y + (a.y - b.y) * panSpeed, minY, maxY);
}

void camZoom::ScrollZoom(float axis) {
    if (!isActiveAndEnabled() || !std::isfinite(axis) || std::fabs(axis) <= 0.001f) return;
    // With a positive mouseZoomSpeed, a positive axis shrinks the view size and so zooms in.
    targetZoom = ClampZoom(targetZoom - axis * mouseZoomSpeed);
}

void camZoom::PointerPan(glm::vec2 screenPoint, bool began) {
    if (!isActiveAndEnabled() || !std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return;
    glm::vec3 q(screenPoint.x, screenPoint.y, 0);
    // The first call of a drag must pass began, or the pan would start from an old point and jump.
    if (began) lastPanPosition = q;
    else PanTo(q);
}

void camZoom::Register(engine::TypeRegistry& r) {
    r.Add<camZoom>("camZoom")
        .Field("minZoom", &camZoom::minZoom)
        .Field("maxZoom", &camZoom::maxZoom)
        .Field("zoomSpeedTouch", &camZoom::zoomSpeedTouch)
        .Field("zoomSmoothTime", &camZoom::zoomSmoothTime)
        .Field("panSpeed", &camZoom::panSpeed)
        .Field("panSmoothTime", &camZoom::panSmoothTime)
        .Field("minX", &camZoom::minX)
        .Field("maxX", &camZoom::maxX)
        .Field("minY", &camZoom::minY)
        .Field("maxY", &camZoom::maxY)
        .Field("mouseZoomSpeed", &camZoom::mouseZoomSpeed)
        .Field("cam", &camZoom::cam);
}

} // namespace game
