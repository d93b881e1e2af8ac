/*
 * Places a camera behind its target each LateUpdate and keeps walls out of the way. The wanted
 * pose comes from the target and is smoothed into the rig pose. Probes then shorten the arm from
 * the pivot to the rig position, and shake is added last, on the way to the transform. The pull-in
 * is stored apart from the smoothed position, so a wall does not disturb the follow motion.
 * Clearing initialized_ makes the next update start from the wanted pose without easing.
 */
#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

FollowCamera::ObstacleProbe FollowCamera::obstacleProbe;
// There is no per-rig version of this one: a rig with its own probe still uses the shared inside
// test.
FollowCamera::InsideProbe FollowCamera::insideProbe;

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
// One bad component zeroes the whole vector.
glm::vec3 Finite(const glm::vec3& v) { return IsFinite(v) ? v : glm::vec3(0.0f); }
} // namespace

// Calls add up until the next pose is built. The two parts are checked separately, so a bad
// position does not discard a good rotation.
void FollowCamera::AddShakeOffset(const glm::vec3& position, const glm::vec3& eulerDegrees) {
    if (IsFinite(position)) pendingShakePosition_ += position;
    if (IsFinite(eulerDegrees)) pendingShakeRotation_ += eulerDegrees;
}

// height is added along world up, while offset turns with the target.
glm::vec3 FollowCamera::pivot() const {
    const Transform* t = target.Get();
    if (!t) return glm::vec3(0.0f);
    return t->position() + glm::vec3(0, Finite(height, 0.0f), 0) + t->rotation() * Finite(offset);
}

// The near plane's corners reach farther out than its centre, so their distance sets the minimum.
// Near 0.3, 60 degrees and aspect 16:9 give a half height of 0.173 and a half diagonal of about
// 0.35, which beats a cameraRadius of 0.2. An orthographic or absent Camera leaves cameraRadius
// alone.
float FollowCamera::Margin() const {
    float margin = std::max(0.0f, Finite(cameraRadius, 0.0f));
    if (const Camera* cam = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr; cam && !cam->orthographic) {
        float halfH = std::max(0.0f, cam->nearClipPlane) * std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
        float aspect = cam->aspect();
        float halfDiagonal = halfH * std::sqrt(1.0f + (std::isfinite(aspect) ? aspect * aspect : 1.0f));
        if (std::isfinite(halfDiagonal)) margin = std::max(margin, halfDiagonal);
    }
    return margin;
}

// Casts from the target to the pivot and a radius beyond, then stops a radius short of the hit.
// With the pivot 1.5 up, radius 0.2 and a table at 1.0, the ray is 1.7 long and the pivot drops to
// 0.8.
glm::vec3 FollowCamera::GuardedPivot(const ObstacleProbe& hook, float radius) const {
    glm::vec3 pivotPoint = pivot();
    const Transform* t = target.Get();
    if (!hook || !t) return pivotPoint;
    glm::vec3 up = pivotPoint - t->position();
    float len = glm::length(up);
    if (!(len > 1e-4f)) return pivotPoint;
    std::optional<float> hit = hook(t->position(), up / len, len + radius);
    if (!hit || !std::isfinite(*hit)) return pivotPoint;
    return t->position() + up * (std::clamp(*hit - radius, 0.0f, len) / len);
}

// Returns the full length when there is no hook or no hit. With radius 0 it is a plain
// line-of-sight test, which LateUpdate uses toward the target.
float FollowCamera::ClearLength(const ObstacleProbe& hook, glm::vec3 from, glm::vec3 camera, float radius) const {
    glm::vec3 arm = camera - from;
    float len = glm::length(arm);
    if (!hook || !(len > 1e-4f)) return len;
    glm::vec3 dir = arm / len;
    // The arm itself, then the rays to the corners of the square around the camera: a ray
    // that hits at a part of its length lets the camera out to that part of the arm.
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), dir);
    // A vertical arm has no cross product with world up, so any horizontal axis will do.
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    glm::vec3 up = glm::normalize(glm::cross(dir, right));
    float clear = len;
    auto cast = [&](glm::vec3 to, float extra) {
        glm::vec3 ray = to - from;
        float rayLen = glm::length(ray);
        if (!(rayLen > 1e-4f)) return;
        std::optional<float> hit = hook(from, ray / rayLen, rayLen + extra);
        // Scales the hit from the ray's length to the arm's: a corner ray blocked halfway allows
        // half the arm. The central ray is cast a radius too long and has it taken off again, so a
        // wall at 3.0 with radius 0.2 allows 2.8.
        if (hit && std::isfinite(*hit)) clear = std::min(clear, std::max(0.0f, (*hit - extra) * len / rayLen));
    };
    cast(camera, radius);
    if (radius > 0)
        for (glm::vec2 c : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
            cast(camera + (right * c.x + up * c.y) * radius, 0.0f);
    return clear;
}

void FollowCamera::LateUpdate() {
    Transform* self = transform();
    const Transform* t = target.Get();
    if (!self || !t) return;
    float dt = Time::deltaTime();

    glm::vec3 fwd = t->rotation() * glm::vec3(0, 0, 1);
    if (!followPitch) fwd.y = 0;
    glm::quat wantRotation = LookRotation(fwd, glm::vec3(0, 1, 0));
    glm::vec3 from = pivot();
    float dist = std::max(0.0f, Finite(distance, 0.0f));
    glm::vec3 wantPosition = from - (wantRotation * glm::vec3(0, 0, 1)) * dist;
    // Leaves the transform, the rig and the pending shake as they were.
    if (!IsFinite(wantPosition)) return;

    if (!initialized_) {
        rigPosition_ = wantPosition;
        rigRotation_ = wantRotation;
        velocity_ = glm::vec3(0.0f);
        pulledIn_ = 0;
        pullVelocity_ = 0;
        initialized_ = true;
    } else if (dt > 0) {
        float posTime = Finite(positionDamping, 0.0f);
        rigPosition_ = posTime > 0 ? SmoothDamp(rigPosition_, wantPosition, velocity_, posTime, dt) : wantPosition;
        float rotTime = Finite(rotationDamping, 0.0f);
        // The exponential makes the turn independent of frame rate: after one time constant about
        // 63% of the angle is covered, however many steps it took.
        rigRotation_ = rotTime > 0 ? Slerp(rigRotation_, wantRotation, 1.0f - std::exp(-dt / rotTime)) : wantRotation;
    }

    // Pull in before walls between the pivot and the camera: at once going in, eased going out.
    const ObstacleProbe& hook = probe ? probe : obstacleProbe;
    float radius = Margin();
    // The arm now starts at the lowered pivot, though the wanted position was measured from the
    // original one.
    from = GuardedPivot(hook, radius);
    glm::vec3 toCamera = rigPosition_ - from;
    float len = glm::length(toCamera);
    float wantPull = 0;
    if (hook && len > 1e-4f) {
        float keep = ClearLength(hook, from, rigPosition_, radius);
        // The lower bound is capped at len, because clamp needs its low limit not to exceed its
        // high one.
        keep = std::clamp(keep, std::min(std::max(Finite(minDistance, 0.0f), 0.0f), len), len);
        // What stands between the camera and the cat itself (below the pivot) pulls in too,
        // closer than minDistance if need be: the farthest point of the arm that sees the target.
        if (const Transform* tt = target.Get()) {
            auto blocked = [&](float at) {
                glm::vec3 cam = from + toCamera * (at / len);
                return ClearLength(hook, cam, tt->position(), 0.0f) < glm::distance(cam, tt->position()) - 1e-3f;
            };
            if (keep > 0 && blocked(keep)) {
                // Bisects between the pivot end and the blocked end. Seven halvings narrow an arm
                // of 4 to about 0.03, and taking lo errs toward the pivot. It assumes that sight
                // is lost once along the arm.
                float lo = 0, hi = keep;
                for (int i = 0; i < 7; ++i) {
                    float mid = 0.5f * (lo + hi);
                    (blocked(mid) ? hi : lo) = mid;
                }
                keep = lo;
            }
        }
        wantPull = len - keep;
    }
    // With no time passing the pull is set directly in both directions, since there is no step to
    // ease over.
    if (wantPull >= pulledIn_ || !(dt > 0)) {
        pulledIn_ = wantPull;
        pullVelocity_ = 0;
    } else {
        float outTime = Finite(pullOutDamping, 0.0f);
        pulledIn_ = outTime > 0 ? SmoothDamp(pulledIn_, wantPull, pullVelocity_, outTime, dt) : wantPull;
    }
    // len may have shrunk since the last frame, so an old pull could be longer than the arm.
    pulledIn_ = std::clamp(pulledIn_, 0.0f, len);
    finalPosition_ = len > 1e-4f ? from + toCamera * ((len - pulledIn_) / len) : rigPosition_;
    // Never inside a wall: walk in along the arm until clear, and on toward the target (which
    // stands in the open) should the pivot itself be in one.
    if (insideProbe && len > 1e-4f) {
        // Steps in by 0.05, up to 20 probes per unit of arm. The ball is half the margin, so a
        // camera resting a full margin from a wall counts as outside.
        float at = len - pulledIn_;
        while (at > 0 && insideProbe(finalPosition_, radius * 0.5f)) {
            at = std::max(0.0f, at - 0.05f);
            finalPosition_ = from + toCamera * (at / len);
        }
        // Stored so that the next frame eases out from here instead of jumping back.
        pulledIn_ = len - at;
        if (const Transform* tt = target.Get(); tt && at <= 0) {
            glm::vec3 down = tt->position() - from;
            for (float f = 0.1f; f <= 1.0f && insideProbe(finalPosition_, radius * 0.5f); f += 0.1f)
                finalPosition_ = from + down * f;
        }
    }
    // Walking in may have put a wall's edge before the target: on in until it is seen.
    if (const Transform* tt = target.Get(); hook && tt && len > 1e-4f) {
        // Measured again by projecting onto the arm, as the walk toward the target may have left
        // it.
        float at = glm::dot(finalPosition_ - from, toCamera) / len;
        auto hidden = [&] {
            float gap = glm::distance(finalPosition_, tt->position());
            return ClearLength(hook, finalPosition_, tt->position(), 0.0f) < gap - 1e-3f;
        };
        while (at > 0 && hidden()) {
            at = std::max(0.0f, at - 0.05f);
            finalPosition_ = from + toCamera * (at / len);
        }
        if (at < len - pulledIn_) pulledIn_ = len - at;
    }

    glm::vec3 shakePos = Finite(shakePosition) + pendingShakePosition_;
    glm::vec3 shakeRot = Finite(shakeRotation) + pendingShakeRotation_;
    // Cleared once taken, so each added impulse affects a single pose.
    pendingShakePosition_ = glm::vec3(0.0f);
    pendingShakeRotation_ = glm::vec3(0.0f);
    // Rotated by the rig, so shake moves along the camera's own axes. The rig's fields stay
    // untouched.
    glm::vec3 outPosition = finalPosition_ + rigRotation_ * shakePos;
    glm::quat outRotation = rigRotation_ * Euler(shakeRot);
    if (!IsFinite(outPosition) || !IsFinite(outRotation)) {
        initialized_ = false; // start clean next frame rather than write garbage
        return;
    }
    self->SetPositionAndRotation(outPosition, outRotation);
}

void FollowCamera::Register(TypeRegistry& r) {
    r.Add<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("offset", &FollowCamera::offset)
        .Field("followPitch", &FollowCamera::followPitch)
        .Field("positionDamping", &FollowCamera::positionDamping)
        .Field("rotationDamping", &FollowCamera::rotationDamping)
        .Field("cameraRadius", &FollowCamera::cameraRadius)
        .Field("minDistance", &FollowCamera::minDistance)
        .Field("pullOutDamping", &FollowCamera::pullOutDamping)
        .Field("shakePosition", &FollowCamera::shakePosition)
        .Field("shakeRotation", &FollowCamera::shakeRotation)
        .Method("Snap", &FollowCamera::Snap);
}

} // namespace engine
