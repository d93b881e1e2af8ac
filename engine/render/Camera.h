#pragma once
// Camera component: projection settings and the screen <-> world conversions.
//
// Screen points are pixels with the origin at the bottom-left, y up; z is the
// distance in front of the camera along its forward axis. Viewport points are
// the same in [0, 1]. The world is left-handed (+Z forward); the matrices below
// are in OpenGL conventions (view space looks down -Z, clip depth -1..1), so the
// view matrix mirrors Z.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    bool orthographic = false;
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float orthographicSize = 5.0f; // half the view height in world units
    float depth = 0.0f;            // draw order: lower first
    int cullingMask = -1;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to view space (OpenGL style: camera looks down -Z).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Non-finite input components read as the screen centre (and z as the near plane).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    // z of the result is the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    // Looked up on every call, so it never hands out a destroyed camera.
    static Camera* main();
    // Every enabled camera on an active object, by depth (the renderer's order).
    static std::vector<Camera*> allCameras();

    bool IsPassive() const override { return true; }

private:
    struct Lens {
        float tanHalfFov, aspect, nearZ, farZ, size;
        bool ortho;
    };
    Lens Sanitized() const;
    // Camera-local point (left-handed, +Z forward) for a viewport point at distance z.
    glm::vec3 LocalFromViewport(glm::vec2 viewport, float z, const Lens& lens) const;
};

} // namespace engine
