/*
 * Declares a slider whose drag events set a turning direction, whose per-frame update decides
 * whether the knob is moving, and whose timed routine turns those two flags into value steps.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class RectTransform;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

// A knob dragged around a circle: turning it counter-clockwise raises the value, clockwise
// lowers it, in steps every 0.05 s while it moves. Positions are screen pixels.
class RadialSlider : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    bool isRotatingLeft = false;
    int value = 0;
    // Added or subtracted per step: 1 every 0.05 s is about 20 a second.
    int valueChangeSpeed = 1;
    engine::Ref<engine::Text> valueInfoText;
    int maxValue = 100;
    bool isMoving = false;
    engine::Ref<engine::Transform> rollPointObject;
    engine::Ref<engine::RectTransform> rectTransform;
    float radius = 100;
    float moveIntensity = 0;
    bool isMouseDown = false;
    glm::vec3 centerPosition{0};
    // Reference point for both the turning direction and the movement test.
    glm::vec3 lastPosition{0};

    static constexpr float kStep = 0.05f;
    static constexpr float kGrabReach = 100;

    static void Register(engine::TypeRegistry& r);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnDragCall();
    void OnEndDrag();
    void OnDrag(engine::PointerEventData&) override { OnDragCall(); }
    void OnEndDrag(engine::PointerEventData&) override { OnEndDrag(); }

    static bool isLeft(const glm::vec3& c, const glm::vec3& last, const glm::vec3& now);

private:
    void UpdateSliderPos();
    engine::Routine ChangeSliderValue();
    engine::RectTransform* Knob() const;
    glm::vec3 KnobPosition() const;
    void SetKnobPosition(const glm::vec3& screen);

    // Empty while the routine is stopped.
    engine::RoutineHandle routine_;
    // False until Start has launched the routine; without it, an OnEnable that ran earlier would
    // launch one too and leave two stepping the value.
    bool started_ = false;
};

} // namespace game
