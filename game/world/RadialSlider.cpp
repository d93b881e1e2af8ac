/*
 * Runs a round slider in three parts that share isMoving, isRotatingLeft and lastPosition. A drag
 * puts the knob under the pointer and works out the turning direction; Update pulls the knob back
 * onto the circle and flags movement; a routine wakes every kStep seconds and changes the value
 * while that flag is set. The value therefore follows how long the knob keeps moving, not the
 * angle it has reached.
 */
#include "game/world/RadialSlider.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
// Ignores z, as positions here are screen points.
float Planar(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a), glm::vec2(b)); }
} // namespace

void RadialSlider::Register(engine::TypeRegistry& r) {
    r.Add<RadialSlider>("RadialSlider")
        .Field("valueChangeSpeed", &RadialSlider::valueChangeSpeed)
        .Field("valueInfoText", &RadialSlider::valueInfoText)
        .Field("maxValue", &RadialSlider::maxValue)
        .Field("radius", &RadialSlider::radius)
        .Method("OnDragCall", &RadialSlider::OnDragCall)
        .Method("OnEndDrag", static_cast<void (RadialSlider::*)()>(&RadialSlider::OnEndDrag));
}

// Sign of the 2D cross product of the two arms from c. With c (0,0), last (1,0) and now (0,1) it
// gives 1, so left; swapping last and now gives -1. No movement gives 0, which counts as not left.
bool RadialSlider::isLeft(const glm::vec3& c, const glm::vec3& last, const glm::vec3& now) {
    return (last.x - c.x) * (now.y - c.y) - (last.y - c.y) * (now.x - c.x) > 0;
}

engine::RectTransform* RadialSlider::Knob() const {
    return rollPointObject ? rollPointObject->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

glm::vec3 RadialSlider::KnobPosition() const {
    engine::RectTransform* k = Knob();
    if (!k) return glm::vec3(0);
    return glm::vec3(k->ScreenRect().center(), 0);
}

// Moves by the difference from the present centre. A knob 50 units wide that covers 100 pixels has
// scale 2, so a target 30 pixels away shifts anchoredPosition by 15.
void RadialSlider::SetKnobPosition(const glm::vec3& screen) {
    engine::RectTransform* k = Knob();
    if (!k || !std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
    // Screen pixels back to the knob's own units through its current screen size.
    engine::Rect sr = k->ScreenRect();
    engine::Rect lr = k->rect();
    glm::vec2 scale(lr.width > 0 ? sr.width / lr.width : 1.0f, lr.height > 0 ? sr.height / lr.height : 1.0f);
    if (!(scale.x > 0) || !(scale.y > 0)) return;
    k->anchoredPosition += (glm::vec2(screen) - sr.center()) / scale;
}

void RadialSlider::Start() {
    rollPointObject = transform()->GetChild(0);
    rectTransform = GetComponent<engine::RectTransform>();
    value = maxValue;
    routine_ = StartCoroutine(ChangeSliderValue());
    started_ = true;
    lastPosition = KnobPosition();
    UpdateSliderPos();
}

void RadialSlider::OnEnable() {
    // Hidden and shown again: the stepping routine stopped with the hide and must run again.
    if (started_ && !routine_) routine_ = StartCoroutine(ChangeSliderValue());
}

void RadialSlider::OnDisable() {
    StopCoroutine(routine_);
    // The emptied handle is what tells OnEnable to start the routine again.
    routine_ = {};
}

void RadialSlider::Update() {
    if (!rectTransform || !Knob()) return;
    centerPosition = glm::vec3(rectTransform->ScreenRect().center(), 0);
    glm::vec3 pointer(engine::Input::mousePosition(), 0);
    glm::vec3 knob = KnobPosition();
    // Means the pointer is within kGrabReach pixels of the knob; no button is read.
    isMouseDown = Planar(pointer, knob) < kGrabReach;
    glm::vec2 out = glm::vec2(knob - centerPosition);
    // A knob on the centre has no direction, and normalizing a zero vector would give NaN.
    if (glm::dot(out, out) > 1e-8f) {
        out = glm::normalize(out) * radius;
        SetKnobPosition(centerPosition + glm::vec3(out, 0));
        knob = KnobPosition();
    }
    moveIntensity = Planar(lastPosition, knob);
    // Shifts of one pixel or less don't count, and lastPosition stays put, so slow movement can
    // add up until it passes the limit.
    if (moveIntensity > 1) {
        isMoving = true;
        lastPosition = knob;
    } else {
        isMoving = false;
    }
}

void RadialSlider::OnDragCall() {
    if (isMouseDown) UpdateSliderPos();
}

void RadialSlider::OnEndDrag() { isMoving = false; }

void RadialSlider::UpdateSliderPos() {
    SetKnobPosition(glm::vec3(engine::Input::mousePosition(), 0));
    glm::vec3 centre = rectTransform ? glm::vec3(rectTransform->ScreenRect().center(), 0) : centerPosition;
    glm::vec3 knob = KnobPosition();
    isRotatingLeft = isLeft(centre, lastPosition, knob);
    // At value 0 a right turn is refused and the knob goes back; a left turn is accepted at any
    // value.
    if (isRotatingLeft || value != 0) lastPosition = knob;
    else SetKnobPosition(lastPosition); // no turning below zero
    value = std::clamp(value, 0, maxValue);
}

engine::Routine RadialSlider::ChangeSliderValue() {
    for (;;) {
        co_await engine::WaitForSeconds{kStep};
        if (isMoving) value += isRotatingLeft ? valueChangeSpeed : -valueChangeSpeed;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        value = std::clamp(value, 0, std::max(maxValue, 0));
        if (valueInfoText) valueInfoText->SetText("VALUE : " + std::to_string(value));
    }
}

} // namespace game
