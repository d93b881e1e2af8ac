#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

FollowCamera::ObstacleProbe FollowCamera::obstacleProbe;

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
glm::vec3 Finite(const glm::vec3& v) { return IsFinite(v) ? v : glm::vec3(0.0f); }
} // namespace

void FollowCamera::AddShakeOffset(const glm::vec3& position, const glm::vec3& eulerDegrees) {
    if (IsFinite(position)) pendingShakePosition_ += position;
    if (IsFinite(eulerDegrees)) pendingShakeRotation_ += eulerDegrees;
}

glm::vec3 FollowCamera::pivot() const {
    const Transform* t = target.Get();
    if (!t) return glm::vec3(0.0f);
    return t->position() + glm::vec3(0, Finite(height, 0.0f), 0) + t->rotation() * Finite(offset);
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
        rigRotation_ = rotTime > 0 ? Slerp(rigRotation_, wantRotation, 1.0f - std::exp(-dt / rotTime)) : wantRotation;
    }

    // Pull in before walls between the pivot and the camera: at once going in, eased going out.
    glm::vec3 toCamera = rigPosition_ - from;
    float len = glm::length(toCamera);
    float wantPull = 0;
    const ObstacleProbe& hook = probe ? probe : obstacleProbe;
    if (hook && len > 1e-4f) {
        float radius = std::max(0.0f, Finite(cameraRadius, 0.0f));
        std::optional<float> hit = hook(from, toCamera / len, len + radius);
        if (hit && std::isfinite(*hit)) {
            float keep = std::clamp(*hit - radius, std::min(std::max(Finite(minDistance, 0.0f), 0.0f), len), len);
            wantPull = len - keep;
        }
    }
    if (wantPull >= pulledIn_ || !(dt > 0)) {
        pulledIn_ = wantPull;
        pullVelocity_ = 0;
    } else {
        float outTime = Finite(pullOutDamping, 0.0f);
        pulledIn_ = outTime > 0 ? SmoothDamp(pulledIn_, wantPull, pullVelocity_, outTime, dt) : wantPull;
    }
    pulledIn_ = std::clamp(pulledIn_, 0.0f, len);
    finalPosition_ = len > 1e-4f ? from + toCamera * ((len - pulledIn_) / len) : rigPosition_;

    glm::vec3 shakePos = Finite(shakePosition) + pendingShakePosition_;
    glm::vec3 shakeRot = Finite(shakeRotation) + pendingShakeRotation_;
    pendingShakePosition_ = glm::vec3(0.0f);
    pendingShakeRotation_ = glm::vec3(0.0f);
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
