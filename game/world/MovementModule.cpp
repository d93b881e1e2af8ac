/*
 * Registers the movement input and controller types with the reflection registry, tying string
 * names to their members. It runs no movement logic itself; it fixes which fields and methods can
 * be reached by name.
 */
#include "engine/core/Reflection.h"
#include "game/world/ThirdPersonController.h"
#include "game/world/ThirdPersonInputs.h"
#include "game/world/WorldModule.h"

namespace game {

// Each string is the public name of a member, kept separate from the C++ identifier. Renaming a
// member in code leaves the string to be changed by hand, and changing the string breaks whatever
// refers to it. The move and look vectors are still registered as fields, although the methods
// that set them are not.
void RegisterMovementTypes(engine::TypeRegistry& r) {
    // MoveInput/LookInput take a 2-vector, which scene events cannot pass; code calls them.
    r.Add<ThirdPersonInputs>("ThirdPersonInputs")
        .Field("lookSensitivity", &ThirdPersonInputs::lookSensitivity)
        .Field("moveSensitivity", &ThirdPersonInputs::moveSensitivity)
        .Field("move", &ThirdPersonInputs::move)
        .Field("look", &ThirdPersonInputs::look)
        .Field("jump", &ThirdPersonInputs::jump)
        .Field("sprint", &ThirdPersonInputs::sprint)
        .Field("analogMovement", &ThirdPersonInputs::analogMovement)
        .Field("cursorLocked", &ThirdPersonInputs::cursorLocked)
        .Method("JumpInput", &ThirdPersonInputs::JumpInput)
        .Method("SprintInput", &ThirdPersonInputs::SprintInput);
    // The tuning values, the ground check settings, the camera limits and the particle references
    // are registered as fields, so they can be set per object as data. OnFootstep and OnLand are
    // the two methods of this type that can be called by name.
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
