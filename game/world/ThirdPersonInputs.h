#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace game {

// Reads the on-screen controls into a small record the controller consumes.
class ThirdPersonInputs : public engine::Component {
public:
    float lookSensitivity = 2.0f;
    float moveSensitivity = 1.0f;
    glm::vec2 move{0.0f}; // x right, y forward
    glm::vec2 look{0.0f}; // x yaw, y pitch
    bool jump = false;    // went down this frame
    bool sprint = false;  // held
    bool analogMovement = true;
    bool cursorLocked = true;

    // For on-screen controls bound in scene data.
    void MoveInput(glm::vec2 v) { move = v; }
    void LookInput(glm::vec2 v) { look = v; }
    void JumpInput(bool pressed) { jump = pressed; }
    void SprintInput(bool held) { sprint = held; }

    void Update() override;
    void OnApplicationFocus(bool focus) override;
};

} // namespace game
