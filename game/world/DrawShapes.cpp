/*
 * Fills an image and moves a marker toward the current path point while the pointer is held.
 * Update does the work each frame, and currPoint says which point is the goal. AddValue steps that
 * index on and schedules ResetValue by name, which sets `add` and so stops Update from calling
 * AddValue.
 */
#include "game/world/DrawShapes.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

void DrawShapes::Register(engine::TypeRegistry& r) {
    r.Add<DrawShapes>("DrawShapes")
        .Field("linkedPoints", &DrawShapes::linkedPoints)
        .Field("currPoint", &DrawShapes::currPoint)
        .Field("moveSpeed", &DrawShapes::moveSpeed)
        .Field("Marker", &DrawShapes::Marker)
        .Field("ShapeDraw", &DrawShapes::ShapeDraw)
        .Method("AddValue", &DrawShapes::AddValue)
        .Method("ResetValue", &DrawShapes::ResetValue);
}

// Returns null for an index off either end or for an empty slot, so callers test one pointer.
engine::RectTransform* DrawShapes::Point(int index) const {
    if (index < 0 || index >= int(linkedPoints.size())) return nullptr;
    return linkedPoints[size_t(index)].Get();
}

void DrawShapes::Start() {
    if (Marker)
        if (engine::RectTransform* p = Point(currPoint)) Marker->anchoredPosition = p->anchoredPosition;
}

void DrawShapes::Update() {
    if (engine::Input::GetMouseButton(0)) draw = true;
    if (engine::Input::GetMouseButtonUp(0)) {
        draw = false;
        return;
    }
    if (!draw || drawComplete) return;
    float dt = engine::Time::deltaTime();
    if (ShapeDraw && std::isfinite(dt)) ShapeDraw->SetFillAmount(ShapeDraw->fillAmount() + dt * moveSpeed);
    int n = int(linkedPoints.size());
    if (currPoint >= n - 1) return;
    engine::RectTransform* target = Point(currPoint);
    if (Marker && target) {
        // Clamped so the marker cannot overshoot: at 0.25, a gap of 100 shrinks to 75 in one
        // frame.
        float f = std::clamp(moveSpeed, 0.0f, 1.0f);
        glm::vec2 goal = target->anchoredPosition;
        Marker->SetOffsetMin(Marker->offsetMin() + (goal - Marker->offsetMin()) * f);
        Marker->SetOffsetMax(Marker->offsetMax() + (goal - Marker->offsetMax()) * f);
    }
    if (!add) AddValue();
    // Fetched again because AddValue may have moved currPoint on.
    target = Point(currPoint);
    if (Marker && target) {
        glm::vec2 d = Marker->anchoredPosition - target->anchoredPosition;
        // Compares the squared distance, so the marker has to be within 0.00001 units of the
        // point.
        if (glm::dot(d, d) < 1e-10f) ++currPoint;
    }
    if (currPoint >= n) {
        draw = false;
        drawComplete = true;
    }
}

void DrawShapes::AddValue() {
    ++currPoint;
    add = false;
    Invoke("ResetValue", 0.02f);
}

void DrawShapes::ResetValue() {
    // Drops other resets still queued from earlier AddValue calls.
    CancelInvoke("ResetValue");
    add = true;
}

} // namespace game
