/*
 * Runs the state, tint and events of buttons, toggles and one-line text fields. Pointer handlers
 * set pressed_ or trigger an action, and Selectable works out the tint again on each Update, so a
 * change in a CanvasGroup shows without any notice being sent. InputField takes focus on a click,
 * then polls Input each frame until the edit ends, passing typed changes through SetText so that
 * the limit, the shown text and the event stay in step.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    // The null check has to come before CanvasGroup::Of, which is given the dereferenced object.
    if (!interactable || !gameObject() || !gameObject()->activeInHierarchy() || !isActiveAndEnabled()) return false;
    return CanvasGroup::Of(*gameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g || !colorTint) return;
    // Not interactable wins over pressed, so a control switched off while held turns to
    // disabledColor at the next refresh.
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
    // The press is dropped here, otherwise a control disabled while held would still count as
    // pressed when enabled again.
    pressed_ = false;
    RefreshTint();
}

// ---- Button ----

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before listeners run, so a listener that reads isOn sees the new
    // value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Toggle::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Flip();
}

// ---- InputField ----

std::string InputField::Limited(const std::string& t) const {
    if (characterLimit <= 0) return t;
    int count = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // Count code points: continuation bytes are 10xxxxxx.
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            // With a limit of 2, "aéb" counts a and é, skips the second byte of é and stops at b
            // with i = 3, leaving "aé" with no character split.
            if (count == characterLimit) return t.substr(0, i);
            ++count;
        }
    }
    return t;
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text_ = Limited(t);
    RefreshShown();
}

void InputField::SetText(const std::string& t) {
    std::string next = Limited(t);
    // The cut text is compared: with "abc" held and a limit of 3, setting "abcd" raises no event.
    if (next == text_) return;
    text_ = next;
    RefreshShown();
    onValueChanged.Invoke(text_);
}

void InputField::RefreshShown() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    focusFrame_ = Time::frameCount();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls back in here returns at once and
    // onEndEdit is not raised twice for one edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press elsewhere ends the edit (not the click that focused us).
    if (focusFrame_ != Time::frameCount() && Input::GetMouseButtonDown(0)) {
        auto* es = EventSystem::Current();
        GameObject* over = es ? es->RaycastTop(Input::mousePosition()) : nullptr;
        // A press on the field or one of its children keeps the focus. With no EventSystem, over
        // is null and the press ends the edit.
        if (over != gameObject() && !(over && over->transform()->IsChildOf(*transform()))) {
            DeactivateInputField();
            return;
        }
    }
    std::string next = text_;
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        // Step back to the lead byte so that one Backspace removes a whole code point: for a lone
        // é, i goes from 1 to 0.
        size_t i = next.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
        next.erase(i);
    }
    for (char ch : Input::inputString())
        if (ch != '\n' && ch != '\r' && ch != '\b') next += ch;
    // One call covers the frame's erasing and typing. It comes before the Return check so that
    // onEndEdit carries these characters too.
    if (next != text_) SetText(next);
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void Selectable::Register(TypeRegistry& r) {
    r.Add<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colorTint", &Selectable::colorTint)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void Button::Register(TypeRegistry& r) {
    r.Add<Button, Selectable>("Button").Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Toggle::Register(TypeRegistry& r) {
    // Setting isOn by name takes the silent path, while the SetIsOn method raises onValueChanged
    // on a change.
    r.Add<Toggle, Selectable>("Toggle")
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Flip", &Toggle::Flip)
        .Setter("isOn", &Toggle::SetIsOnWithoutNotify);
}

void InputField::Register(TypeRegistry& r) {
    r.Add<InputField, Selectable>("InputField")
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Method("SetText", &InputField::SetText)
        .Setter("text", &InputField::SetTextWithoutNotify);
}

} // namespace engine
