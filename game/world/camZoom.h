#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class Camera;
class TypeRegistry;
}

namespace game {

// The menu camera made orthographic: one finger pans, two fingers pinch-zoom, both glide
// to their targets within bounds. Works only while enabled.
class camZoom : public engine::Component {
public:
    float minZoom = 8;
    float maxZoom = 20;
    float zoomSpeedTouch = 0.1f;
    float zoomSmoothTime = 0.2f;
    float panSpeed = 1;
    float panSmoothTime = 0.1f;
    float minX = -10, maxX = 10;
    float minY = -10, maxY = 10;
    // Size change per unit of the scroll wheel (the pointer path of desktop builds).
    float mouseZoomSpeed = 5;
    engine::Ref<engine::Camera> cam;
    glm::vec3 lastPanPosition{0};
    int panFingerId = -1;
    glm::vec3 targetPosition{0};
    glm::vec3 panVelocity{0};
    float targetZoom = 0;
    float zoomVelocity = 0;
    bool isPanning = false;
    bool isZooming = false;

    static bool IsCameraInteracting() { return interacting_; }

    void Awake() override;
    void Update() override;

    // The pointer path: a wheel axis value, and a drag to a screen point (began: first point).
    void ScrollZoom(float axis);
    void PointerPan(glm::vec2 screenPoint, bool began);

    static void Register(engine::TypeRegistry& r);

private:
    void HandleTouches();
    void PanTo(glm::vec3 q);
    float ClampZoom(float size) const;
    static inline bool interacting_ = false;
    bool wasPinching_ = false;
};

} // namespace game
