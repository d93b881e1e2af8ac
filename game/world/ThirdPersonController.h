#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class CharacterController;
} // namespace engine

namespace game {

class ThirdPersonInputs;

// Walks and sprints the cat relative to the camera's heading, with a ground
// jump, air jumps, gravity and a sphere ground test; turns CameraTarget for
// the follow-camera rig after all frame updates.
class ThirdPersonController : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    float MoveSpeed = 2.0f;
    float SprintSpeed = 5.335f;
    float SpeedChangeRate = 10.0f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float JumpTimeout = 0.5f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    int GroundLayers = 1; // layer mask (bit per layer)
    engine::Ref<engine::GameObject> CameraTarget;
    float TopClamp = 70.0f;
    float BottomClamp = -30.0f;
    float CameraAngleOverride = 0.0f;
    bool LockCameraPosition = false;
    engine::Ref<engine::GameObject> sprintParticle;
    engine::Ref<engine::GameObject> jumpParticle;
    engine::Ref<engine::GameObject> landParticle;
    int MaxJumps = 1;
    // Raised at every jump, ground or air (scene data wires the jump sound to it).
    engine::Event onJump;
    // How fast the cat slides off something that is not ground (a character's head).
    float SlideOffSpeed = 2.0f;

    // Animation events of the cat's clips; nothing to do.
    void OnFootstep() {}
    void OnLand() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // Read-outs for tests and the debug overlay.
    float speed() const { return _speed; }
    float animationBlend() const { return _animationBlend; }
    float verticalVelocity() const { return _verticalVelocity; }
    float cameraTargetYaw() const { return _cameraTargetYaw; }
    float cameraTargetPitch() const { return _cameraTargetPitch; }
    // After being put back on the ground: no fall speed carried over.
    void StopFalling() { _verticalVelocity = 0.0f; }
    // Points the camera target (degrees), as looking would; the pitch clamps apply.
    void SetCameraTargetAngles(float yaw, float pitch);
    float targetRotation() const { return _targetRotation; }
    int jumpCount() const { return _jumpCount; }
    float jumpTimeoutDelta() const { return _jumpTimeoutDelta; }

    static constexpr float TerminalVelocity = 53.0f;

private:
    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    void CameraRotation();
    float JumpSpeed() const;
    static void Replay(engine::GameObject* particle);

    float _cameraTargetYaw = 0;
    float _cameraTargetPitch = 0;
    float _speed = 0;
    float _animationBlend = 0;
    float _targetRotation = 0;
    float _rotationVelocity = 0;
    float _verticalVelocity = 0;
    float _terminalVelocity = TerminalVelocity;
    float _jumpTimeoutDelta = 0;
    float _fallTimeoutDelta = 0;
    // Our animator is keyed by parameter name, so the ids are the names.
    std::string _animIDSpeed, _animIDGrounded, _animIDJump, _animIDFreeFall, _animIDMotionSpeed, _animIDDouble;
    bool _wasGrounded = true;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<ThirdPersonInputs> _input;
    engine::Ref<engine::GameObject> _mainCamera;
    engine::GameObject* ViewCamera();
    bool _hasAnimator = false;
    int _jumpCount = 0;
    glm::vec3 _slideOff{0};
};

} // namespace game
