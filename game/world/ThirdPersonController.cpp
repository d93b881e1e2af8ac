/*
 * Moves a character once per frame from an input record and turns a camera target afterwards.
 * Update applies jumps and gravity first, then tests for ground, then moves, so the jump step
 * works with the ground state found on the frame before. Vertical speed, jump count and the two
 * timers carry over between frames, and Move joins the vertical speed with the horizontal one in a
 * single displacement. A collision callback leaves a slide velocity behind for the next Move to
 * use up.
 */
#include "game/world/ThirdPersonController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/FollowCamera.h"
#include "game/world/ThirdPersonInputs.h"

namespace game {

using namespace engine;

namespace {
constexpr float RotationSmoothTime = 0.05f;

// Wrapped once, as the look input only ever moves it a few degrees a frame.
float ClampAngle(float angle, float lo, float hi) {
    // One turn is added or taken off before the limits apply: 365 becomes 5, while 800 only comes
    // down to 440.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::min(std::max(angle, lo), hi);
}

float FrameTime() {
    float dt = Time::deltaTime();
    return std::isfinite(dt) && dt > 0 ? dt : 0.0f;
}

// Climbs the parent chain, so a collider on a child object counts as the character's own; null
// gives false.
bool IsOwnCollider(const Collider* c, const GameObject* self) {
    for (const GameObject* o = c ? c->gameObject() : nullptr; o; o = o->parent())
        if (o == self) return true;
    return false;
}
} // namespace

void ThirdPersonController::Awake() {
    if (!_mainCamera) _mainCamera = World::Require().FindWithTag("MainCamera");
}

void ThirdPersonController::Start() {
    // Starting from the target's present yaw keeps the first LateUpdate from snapping the view to
    // 0.
    if (CameraTarget) _cameraTargetYaw = EulerAngles(CameraTarget->transform()->rotation()).y;
    else Log::Warning(gameObject()->Path() + ": ThirdPersonController has no CameraTarget; the camera will not turn");
    _cameraTargetPitch = 0;

    _animator = gameObject()->GetComponent<Animator>();
    _hasAnimator = bool(_animator);
    _controller = gameObject()->GetComponent<CharacterController>();
    _input = gameObject()->GetComponent<ThirdPersonInputs>();
    if (!_controller) Log::Error(gameObject()->Path() + ": ThirdPersonController needs a CharacterController; the cat will not move");
    if (!_input) Log::Error(gameObject()->Path() + ": ThirdPersonController needs ThirdPersonInputs; the cat will not react");

    _animIDSpeed = "Speed";
    _animIDGrounded = "Grounded";
    _animIDJump = "Jump";
    _animIDFreeFall = "FreeFall";
    _animIDMotionSpeed = "MotionSpeed";
    _animIDDouble = "Double";

    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;

    // The camera is a prefab of its own: a rig left without a target trails ours.
    if (!_mainCamera) _mainCamera = World::Require().FindWithTag("MainCamera");
    if (_mainCamera && CameraTarget)
        if (auto* rig = _mainCamera->GetComponent<FollowCamera>(); rig && !rig->target)
            rig->target = CameraTarget->transform();
}

void ThirdPersonController::Update() {
    // Looked up again each frame, so an Animator added or swapped at run time is picked up.
    _animator = gameObject()->GetComponent<Animator>();
    _hasAnimator = bool(_animator);
    if (!_controller || !_input) return;

    _wasGrounded = Grounded;
    JumpAndGravity();
    GroundedCheck();
    if (Grounded && !_wasGrounded) Replay(landParticle.Get());
    Move();
}

// Launch speed that just reaches JumpHeight, from v² = 2gh: height 1.2 and gravity -15 give the
// root of 36, which is 6.
float ThirdPersonController::JumpSpeed() const {
    // A positive gravity or a negative height in scene data would give a NaN.
    return std::sqrt(std::max(0.0f, JumpHeight * -2.0f * Gravity));
}

void ThirdPersonController::JumpAndGravity() {
    float dt = FrameTime();
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        if (_hasAnimator) {
            _animator->SetBool(_animIDJump, false);
            _animator->SetBool(_animIDFreeFall, false);
            _animator->ResetTrigger(_animIDDouble);
        }
        // Gravity is added on the ground too, so fall speed is held near -2 instead of building
        // up; with gravity -15 and a 0.02 s frame it ends at -2.3. A rising speed is left alone,
        // as the ground test may still pass just after take-off.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        // Leaving a ledge without jumping keeps this at 0, so with MaxJumps 1 one air jump is
        // still to be had.
        _jumpCount = 0;
        if (_input->jump && _jumpTimeoutDelta <= 0.0f) {
            _verticalVelocity = JumpSpeed();
            _jumpCount = 1;
            if (_hasAnimator) _animator->SetBool(_animIDJump, true);
            onJump.Invoke();
        }
        // Runs down on the ground and is refilled in the air, so the wait starts at landing. With
        // 0.5 s and frames of 0.125 s it reaches 0 after four passes here, and the fifth can jump.
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    } else {
        _jumpTimeoutDelta = JumpTimeout;
        // The free-fall pose waits until this timer has run out, so short drops such as steps do
        // not show it.
        if (_fallTimeoutDelta >= 0.0f) _fallTimeoutDelta -= dt;
        else if (_hasAnimator) _animator->SetBool(_animIDFreeFall, true);

        if (_input->jump && _jumpCount < MaxJumps) {
            ++_jumpCount;
            _verticalVelocity = JumpSpeed();
            if (_hasAnimator) {
                _animator->SetTrigger(_animIDDouble);
                _animator->SetBool(_animIDJump, false);
            }
            Replay(jumpParticle.Get());
            onJump.Invoke();
        }
        // Uses up the press, so one made in the air cannot turn into a ground jump after landing.
        _input->jump = false;
    }
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
    if (!std::isfinite(_verticalVelocity)) _verticalVelocity = 0.0f;
}

void ThirdPersonController::GroundedCheck() {
    glm::vec3 p = transform()->position();
    // With offset -0.14 the centre lies 0.14 above the position, and radius 0.28 reaches 0.14
    // below it.
    glm::vec3 centre(p.x, p.y - GroundedOffset, p.z);
    Grounded = false;
    if (IsFinite(centre) && std::isfinite(GroundedRadius) && GroundedRadius > 0) {
        // The cat's own capsule is never its ground, whatever layer it sits on.
        for (Collider* c : Physics::OverlapSphere(centre, GroundedRadius, GroundLayers, QueryTriggerInteraction::Ignore))
            if (!IsOwnCollider(c, gameObject())) {
                Grounded = true;
                break;
            }
    }
    if (_hasAnimator) _animator->SetBool(_animIDGrounded, Grounded);
}

void ThirdPersonController::Move() {
    float dt = FrameTime();
    glm::vec2 move = IsFinite(_input->move) ? _input->move : glm::vec2(0.0f);
    bool moving = glm::dot(move, move) >= 1e-10f;

    float targetSpeed = _input->sprint ? SprintSpeed : MoveSpeed;
    if (!moving) targetSpeed = 0.0f;

    glm::vec3 v = _controller->velocity();
    float current = glm::length(glm::vec2(v.x, v.z));
    if (!std::isfinite(current)) current = 0.0f;
    float magnitude = _input->analogMovement ? glm::length(move) : 1.0f;
    float t = std::clamp(dt * SpeedChangeRate, 0.0f, 1.0f);

    // Eases outside a band of 0.1 around the target and snaps inside it. From rest toward 2 with a
    // full stick, 0.02 s at rate 10 gives t = 0.2 and a speed of 0.4. A half stick eases toward 1
    // instead, as magnitude scales the goal.
    if (current < targetSpeed - 0.1f || current > targetSpeed + 0.1f) {
        _speed = current + (targetSpeed * magnitude - current) * t;
        _speed = RoundHalfToEven(_speed * 1000.0f) / 1000.0f;
    } else {
        _speed = targetSpeed;
    }
    if (!std::isfinite(_speed)) _speed = 0.0f;

    // Follows the unscaled target speed, since the stick's magnitude goes to the animator
    // separately. Small remainders snap to 0, which easing alone would approach without reaching.
    _animationBlend += (targetSpeed - _animationBlend) * t;
    if (_animationBlend < 0.01f || !std::isfinite(_animationBlend)) _animationBlend = 0.0f;

    if (moving) {
        GameObject* view = ViewCamera();
        float cameraYaw = view ? EulerAngles(view->transform()->rotation()).y : 0.0f;
        // x comes first so the angle is measured from forward: stick right (1, 0) is 90 degrees,
        // and with a camera yaw of 30 the goal is 120.
        _targetRotation = std::atan2(move.x, move.y) * Rad2Deg + cameraYaw;
        float yaw = EulerAngles(transform()->rotation()).y;
        float next = SmoothDampAngle(yaw, _targetRotation, _rotationVelocity, RotationSmoothTime, dt);
        // A bad value kept in _rotationVelocity would spoil the following frames too, so the turn
        // restarts from the present yaw.
        if (!std::isfinite(next) || !std::isfinite(_rotationVelocity)) {
            next = yaw;
            _rotationVelocity = 0.0f;
        }
        transform()->SetRotation(Euler(0.0f, next, 0.0f));
    }

    glm::vec3 forward = transform()->forward();
    forward.y = 0.0f;
    forward = glm::dot(forward, forward) > 1e-12f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    // Travel follows the way the character faces, not the stick, so the path curves while the turn
    // catches up.
    glm::vec3 displacement = forward * (_speed * dt) + glm::vec3(0.0f, _verticalVelocity * dt, 0.0f);
    displacement += _slideOff * dt;
    // Cleared before the controller moves, so a slide set by a hit during that move survives until
    // the next frame.
    _slideOff = glm::vec3(0.0f);
    if (IsFinite(displacement)) _controller->Move(displacement);

    if (_hasAnimator) {
        _animator->SetFloat(_animIDSpeed, _animationBlend);
        _animator->SetFloat(_animIDMotionSpeed, magnitude);
    }

    if (sprintParticle) {
        bool want = _input->sprint && moving;
        if (want != sprintParticle->activeSelf()) sprintParticle->SetActive(want);
    }
}

GameObject* ThirdPersonController::ViewCamera() {
    // The opening cut-scene's camera is tagged main too and may be the one found at start;
    // once it is gone the stick follows the camera that shows the play.
    if (!_mainCamera || !_mainCamera->activeInHierarchy()) _mainCamera = World::Require().FindWithTag("MainCamera");
    return _mainCamera.Get();
}

void ThirdPersonController::LateUpdate() { CameraRotation(); }

void ThirdPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // Resting on something that is not ground (the granny's head): slide off it, away from
    // its middle, instead of riding it.
    Collider* c = hit.collider;
    // A normal with y below 0.5 belongs to a surface steeper than 60 degrees, so walls and steep
    // sides do not push.
    if (!c || c->isTrigger || hit.normal.y < 0.5f || IsOwnCollider(c, gameObject())) return;
    int layer = c->gameObject()->layer;
    if (layer >= 0 && layer < 32 && (GroundLayers >> layer) & 1) return;
    glm::vec3 away = transform()->position() - c->bounds().center();
    away.y = 0.0f;
    if (!IsFinite(away) || glm::dot(away, away) < 1e-8f) away = transform()->forward();
    away.y = 0.0f;
    if (!IsFinite(away) || glm::dot(away, away) < 1e-8f) return;
    float speed = std::isfinite(SlideOffSpeed) ? std::max(0.0f, SlideOffSpeed) : 0.0f;
    // Assigned, not added: with several contacts the last one decides.
    _slideOff = glm::normalize(away) * speed;
}

void ThirdPersonController::CameraRotation() {
    if (_input) {
        glm::vec2 look = _input->look;
        if (IsFinite(look) && glm::dot(look, look) >= 0.01f && !LockCameraPosition) {
            // The pad already reports per-frame motion, so no frame time here.
            _cameraTargetYaw += look.x * 4.0f;
            _cameraTargetPitch -= look.y * 4.0f;
        }
    }
    // The limits span the whole float range, so for yaw only the 360 wrap matters.
    _cameraTargetYaw = ClampAngle(_cameraTargetYaw, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    _cameraTargetPitch = ClampAngle(_cameraTargetPitch, BottomClamp, TopClamp);
    if (!std::isfinite(_cameraTargetYaw)) _cameraTargetYaw = 0.0f;
    if (!std::isfinite(_cameraTargetPitch)) _cameraTargetPitch = 0.0f;
    // The override is added after the clamp, so the final pitch can pass TopClamp: 70 plus 10
    // gives 80.
    if (CameraTarget)
        CameraTarget->transform()->SetRotation(Euler(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.0f));
}

// The pitch is signed: 350 is cut to TopClamp, not read as -10. If either angle is not finite,
// both are ignored. Look input still in the record is added on top.
void ThirdPersonController::SetCameraTargetAngles(float yaw, float pitch) {
    if (!std::isfinite(yaw) || !std::isfinite(pitch)) return;
    _cameraTargetYaw = yaw;
    _cameraTargetPitch = pitch;
    CameraRotation();
}

void ThirdPersonController::Replay(GameObject* particle) {
    if (!particle) return;
    // Switched off first because an object left active would not restart.
    particle->SetActive(false);
    particle->SetActive(true);
}

void ThirdPersonController::Register(engine::TypeRegistry& r) {
    r.Add<ThirdPersonController>("ThirdPersonController")
        .Field("MoveSpeed", &ThirdPersonController::MoveSpeed)
        .Field("SprintSpeed", &ThirdPersonController::SprintSpeed)
        .Field("SpeedChangeRate", &ThirdPersonController::SpeedChangeRate)
        .Field("JumpHeight", &ThirdPersonController::JumpHeight)
        .Field("Gravity", &ThirdPersonController::Gravity)
        .Field("JumpTimeout", &ThirdPersonController::JumpTimeout)
        .Field("FallTimeout", &ThirdPersonController::FallTimeout)
        .Field("Grounded", &ThirdPersonController::Grounded)
        .Field("GroundedOffset", &ThirdPersonController::GroundedOffset)
        .Field("GroundedRadius", &ThirdPersonController::GroundedRadius)
        .Field("GroundLayers", &ThirdPersonController::GroundLayers)
        .Field("CameraTarget", &ThirdPersonController::CameraTarget)
        .Field("TopClamp", &ThirdPersonController::TopClamp)
        .Field("BottomClamp", &ThirdPersonController::BottomClamp)
        .Field("CameraAngleOverride", &ThirdPersonController::CameraAngleOverride)
        .Field("LockCameraPosition", &ThirdPersonController::LockCameraPosition)
        .Field("sprintParticle", &ThirdPersonController::sprintParticle)
        .Field("jumpParticle", &ThirdPersonController::jumpParticle)
        .Field("landParticle", &ThirdPersonController::landParticle)
        .Field("MaxJumps", &ThirdPersonController::MaxJumps)
        .Field("onJump", &ThirdPersonController::onJump)
        .Field("SlideOffSpeed", &ThirdPersonController::SlideOffSpeed)
        .Method("OnFootstep", &ThirdPersonController::OnFootstep)
        .Method("OnLand", &ThirdPersonController::OnLand);
}

} // namespace game
