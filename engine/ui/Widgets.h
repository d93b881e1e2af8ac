#pragma once
// Interactive UI pieces: buttons, toggles, input fields.
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of controls a player can use: interactable state and colour tint.
class Selectable : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    bool interactable = true;
    // Tinted graphic; the object's own Graphic when empty.
    Ref<Graphic> targetGraphic;
    bool colorTint = true;
    Color normalColor = Color::white;
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // interactable, and no CanvasGroup above says otherwise, and active.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Graphic* TargetGraphic() const;

    void Update() override { RefreshTint(); }
    void OnDisable() override;
    void RefreshTint();

protected:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    Event onClick;

    // A click as the player makes it: onClick when interactable.
    void Press();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
};

class Toggle : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    EventOf<bool> onValueChanged;
    // Shown (enabled) while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // What a click does when interactable.
    void Flip() { SetIsOn(!isOn_); }

    void OnEnable() override { RefreshGraphic(); }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;

private:
    void RefreshGraphic();
    bool isOn_ = true;
};

// A one-line text entry. A click focuses it; typed characters (Input::inputString)
// are added while focused; Return or a click elsewhere ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    // 0: no limit. Counted in characters (UTF-8 code points).
    int characterLimit = 0;
    EventOf<std::string> onValueChanged;
    EventOf<std::string> onEndEdit;
    // Shows the text; shown while empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged when it changes.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text.
    void DeactivateInputField();

    void Start() override { RefreshShown(); }
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData&) override;

private:
    std::string Limited(const std::string& t) const;
    void RefreshShown();
    std::string text_;
    bool focused_ = false;
    int focusFrame_ = -1;
};

} // namespace engine
