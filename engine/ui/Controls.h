#pragma once
// The on-screen touch controls the character reads: joystick, look pad and
// buttons, behind one axis/button front door that automation can override.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Every control publishes some axis or button names. A hidden control (its
// object inactive in hierarchy) or a disabled one reads zero / false.
class ControlBase : public Component {
public:
    ControlBase();
    ~ControlBase() override;
    virtual bool PublishesAxis(const std::string&) const { return false; }
    virtual bool PublishesButton(const std::string&) const { return false; }
    // Raw values, before the hidden rule.
    virtual float AxisValue(const std::string&) const { return 0; }
    virtual bool ButtonHeld(const std::string&) const { return false; }
    virtual bool ButtonDown(const std::string&) const { return false; }
    virtual bool ButtonUp(const std::string&) const { return false; }
    bool Live() const { return isActiveAndEnabled() && gameObject() && gameObject()->activeInHierarchy(); }
};

// Reading the controls. Overrides (runner, automation) replace a control's
// value. When a control publishing that name exists and every such control is
// hidden, the override reads zero/false like the control would; when no
// control publishes the name at all, the override is read as is.
struct Controls {
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // Held until changed or cleared.
    static void SetAxisOverride(const std::string& name, float value);
    static void ClearAxisOverride(const std::string& name);
    // Down for the next frame only, then up.
    static void PressButton(const std::string& name);
    // Held from the next frame until released (down on the first frame, up on release).
    static void HoldButton(const std::string& name, bool held);
    static void ClearOverrides();

    // The game hides and captures the cursor while this is set; look pads
    // then read mouse movement without a drag.
    static inline bool cursorLocked = false;

    // Called by the event system at the start of each frame: presses take effect.
    static void BeginFrame();
};

enum class JoystickAxes { Both, Horizontal, Vertical };

// A knob dragged inside its base (this object's rect).
class Joystick : public ControlBase, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                 public IPointerUpHandler {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    JoystickAxes axes = JoystickAxes::Both;
    // Below this length (of 1) the stick reads zero.
    float deadZone = 0.1f;
    // How far the knob travels, as a part of the base's half size.
    float handleRange = 1.0f;
    Ref<RectTransform> handle;
    // Fired once, at the first drag of this component's life.
    Event onFirstUse;

    glm::vec2 input() const { return input_; }
    bool PublishesAxis(const std::string& n) const override { return n == horizontalAxis || n == verticalAxis; }
    float AxisValue(const std::string& n) const override;

    void OnPointerDown(PointerEventData& e) override { Follow(e.position); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override { Follow(e.position); }
    void OnPointerUp(PointerEventData&) override { Release(); }
    void OnDisable() override { Release(); }

private:
    void Follow(glm::vec2 screenPos);
    void Release();
    glm::vec2 input_{0};
    bool used_ = false;
};

// A look pad: drag movement this frame x sensitivity.
class TouchPad : public ControlBase, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;
    Event onFirstUse;

    bool PublishesAxis(const std::string& n) const override { return n == horizontalAxis || n == verticalAxis; }
    float AxisValue(const std::string& n) const override;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnDisable() override { dragging_ = false; }

private:
    glm::vec2 delta_{0};
    int deltaFrame_ = -1;
    bool dragging_ = false;
    bool used_ = false;
};

// An on-screen button: "Jump" read with GetButtonDown, "Sprint" held with GetButton.
class ControlButton : public ControlBase, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::string buttonName = "Jump";

    bool held() const { return held_; }
    bool PublishesButton(const std::string& n) const override { return n == buttonName; }
    bool ButtonHeld(const std::string& n) const override { return n == buttonName && held_; }
    bool ButtonDown(const std::string& n) const override;
    bool ButtonUp(const std::string& n) const override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

private:
    bool held_ = false;
    int pointer_ = 0;
    int downFrame_ = -1;
    int upFrame_ = -1;
};

} // namespace engine
