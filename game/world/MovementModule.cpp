#include "engine/core/Reflection.h"
#include "game/world/ThirdPersonController.h"
#include "game/world/ThirdPersonInputs.h"
#include "game/world/WorldModule.h"

namespace game {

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
    ThirdPersonController::Register(r);
}

} // namespace game
