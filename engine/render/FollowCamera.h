#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// Third-person rig: trails `target`, looking along the target's forward (its
// yaw and, with followPitch, its pitch), `distance` behind a pivot `height`
// above the target. Runs in LateUpdate, after the target moved in Update and
// the agents in AfterUpdate. The rig keeps its own pose; shake is added on top
// when the transform is written and never fed back into the rig.
class FollowCamera : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    // What the rig needs from the world: the distance along a ray from origin
    // (unit dir) to the first wall within maxDistance, or nothing. Null: no pull-in.
    using ObstacleProbe = std::function<std::optional<float>(glm::vec3 origin, glm::vec3 dir, float maxDistance)>;
    // Shared by every rig (wired to the physics ray cast by the game).
    static ObstacleProbe obstacleProbe;
    // Per rig; takes precedence over the shared one when set.
    ObstacleProbe probe;
    // Whether a ball of `radius` at `point` overlaps a wall (the camera must never sit in one).
    // Null: not checked.
    using InsideProbe = std::function<bool(glm::vec3 point, float radius)>;
    static InsideProbe insideProbe;

    Ref<Transform> target;
    float distance = 4.0f;
    float height = 1.5f;          // pivot above the target, world up
    glm::vec3 offset{0.0f};       // more pivot offset, in the target's frame (over the shoulder)
    bool followPitch = true;
    float positionDamping = 0.1f; // smooth time, seconds; 0 follows rigidly
    float rotationDamping = 0.1f; // time constant, seconds; 0 turns at once
    // Kept between the camera and a wall, and around it: rays also go to the corners of a
    // square this size around the camera, so the view's edges clear a wall too. Never less
    // than the near plane's half diagonal (the camera's Camera, if any).
    float cameraRadius = 0.2f;
    float minDistance = 0.3f;     // never pulled in closer than this to the pivot
    float pullOutDamping = 0.3f;  // easing back out once the wall is gone (in is instant)
    // Camera-local shake a tween drives: position offset and Euler degrees.
    glm::vec3 shakePosition{0.0f};
    glm::vec3 shakeRotation{0.0f};

    // Adds shake for the next pose only (impulses from code).
    void AddShakeOffset(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    // Jumps to the desired pose on the next LateUpdate (after a cut or a teleport).
    void Snap() { initialized_ = false; }

    // The rig's pose before shake (what the transform would read without it).
    const glm::vec3& rigPosition() const { return finalPosition_; }
    const glm::quat& rigRotation() const { return rigRotation_; }
    glm::vec3 pivot() const;

    void OnEnable() override { initialized_ = false; }
    void LateUpdate() override;

private:
    // The pivot, lowered to below what stands between it and the target (a table top).
    glm::vec3 GuardedPivot(const ObstacleProbe& hook, float radius) const;
    // How far the camera may stand from `from` toward `camera` without a wall in the way.
    float ClearLength(const ObstacleProbe& hook, glm::vec3 from, glm::vec3 camera, float radius) const;
    float Margin() const;

    glm::vec3 rigPosition_{0.0f}; // smoothed, before pull-in
    glm::quat rigRotation_{1, 0, 0, 0};
    glm::vec3 finalPosition_{0.0f};
    glm::vec3 velocity_{0.0f};
    float pulledIn_ = 0;
    float pullVelocity_ = 0;
    glm::vec3 pendingShakePosition_{0.0f};
    glm::vec3 pendingShakeRotation_{0.0f};
    bool initialized_ = false;
};

} // namespace engine
