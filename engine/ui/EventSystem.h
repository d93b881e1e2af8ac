#pragma once
// Routes pointers (mouse and each touch) to UI objects, and presses that miss
// the UI to the 3D world.
#include <functional>
#include <map>

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace engine {

class Graphic;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    // Mouse: -1 left, -2 right, -3 middle; touches: their fingerId.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    bool dragging = false;
    // What the pointer went down on (the raycast hit) and who took the press.
    Ref<GameObject> pointerPressRaycast;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    // The topmost raycast target under the pointer now.
    Ref<GameObject> pointerCurrentRaycast;
};

// Handler interfaces; a component implements the ones it wants. An event goes
// to the nearest object, from the hit upwards, with an enabled component that
// implements the interface (every such component on that object gets it).
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};

class EventSystem : public System {
public:
    // The current world's event system, or null.
    static EventSystem* Current();

    // Pixels a pressed pointer moves before a drag begins.
    float dragThreshold = 10.0f;
    // Presses that miss the UI ask this for a 3D object (a ray from the main
    // camera); its enabled components get OnMouseDown.
    std::function<GameObject*(glm::vec2 screenPos)> worldPicker;

    // Reads Input: mouse buttons, then every touch, then the scroll wheel.
    void OnFrameStart() override;
    void OnSceneUnloading(Scene&) override { pointers_.clear(); }

    // Whether that pointer is over a raycast target now (-1: the mouse).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The topmost raycast target at a screen position, or null.
    GameObject* RaycastTop(glm::vec2 screenPos) const;
    // A pointer's state while pressed (null when not pressed).
    const PointerEventData* Pointer(int pointerId) const;

    // Drive one pointer directly (the frame feed uses these too).
    void PointerDown(int pointerId, glm::vec2 pos, PointerButton button = PointerButton::Left);
    void PointerMove(int pointerId, glm::vec2 pos);
    void PointerUp(int pointerId, glm::vec2 pos, bool canceled = false);
    void Scroll(glm::vec2 pos, glm::vec2 delta);

private:
    std::map<int, PointerEventData> pointers_;
    std::map<int, glm::vec2> lastSeen_; // every pointer's last position, pressed or not
};

namespace ui {
// Nearest object from `from` upwards with an enabled component implementing H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->Components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

// Sends to every enabled H on `target`; false when none took it.
template <class H, class F>
bool Send(GameObject* target, F&& call) {
    if (!target || !target->activeInHierarchy()) return false;
    bool any = false;
    std::vector<Ref<Component>> list;
    for (auto& c : target->Components())
        if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
    World* w = World::Current();
    for (auto& r : list) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        any = true;
        if (w) w->SafeCall(*c, "pointer event", [&] { call(*dynamic_cast<H*>(c)); });
        else call(*dynamic_cast<H*>(c));
    }
    return any;
}
} // namespace ui

} // namespace engine
