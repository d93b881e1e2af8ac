/*
 * Turns mouse, touch and scroll input into events on UI objects. OnFrameStart polls Input and
 * feeds the same PointerDown, PointerMove, PointerUp and Scroll calls that other code may use
 * directly. PointerDown raycasts and fixes the press and drag targets in pointers_; later moves
 * and the release go to those targets, wherever the pointer has wandered. Handlers run in the
 * middle of these methods and may change pointers_, so the methods work on copies and update the
 * map before sending.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/math/Math.h"

namespace engine {
namespace {
} // namespace

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<EventSystem>() : nullptr;
}

GameObject* EventSystem::RaycastTop(glm::vec2 pos) const {
    // Every entry point drops non-finite positions, which would otherwise spoil the stored deltas
    // and distances.
    if (!IsFinite(pos)) return nullptr;
    GameObject* top = nullptr;
    // Back to front: the last one drawn under the pointer is on top.
    for (Graphic* g : ui::GraphicsInDrawOrder()) {
        if (!g->raycastTarget) continue;
        if (!CanvasGroup::Of(*g->gameObject()).blocksRaycasts) continue;
        if (g->ScreenRect().Contains(pos)) top = g->gameObject();
    }
    return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A lifted finger keeps its last position until the next frame start, so this still answers
    // for it during the frame of its release.
    if (auto it = lastSeen_.find(pointerId); it != lastSeen_.end()) return RaycastTop(it->second) != nullptr;
    if (pointerId < 0 && Input::mousePresent()) return RaycastTop(Input::mousePosition()) != nullptr;
    return false;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::PointerDown(int id, glm::vec2 pos, PointerButton button) {
    if (!IsFinite(pos)) return;
    // Cancelling the old press first gives its target the matching up event, without a click.
    if (pointers_.count(id)) PointerUp(id, pos, true); // a release we never saw
    lastSeen_[id] = pos;
    PointerEventData e;
    e.pointerId = id;
    e.button = button;
    e.position = e.pressPosition = pos;
    GameObject* hit = RaycastTop(pos);
    e.pointerPressRaycast = hit;
    e.pointerCurrentRaycast = hit;
    if (!hit) {
        // A press that misses the UI is stored too, without targets, so its moves and release are
        // still tracked.
        pointers_[id] = e;
        // Touches pass through here as well, because their button defaults to Left.
        if (button != PointerButton::Left || !worldPicker) return;
        GameObject* picked = nullptr;
        try {
            picked = worldPicker(pos);
        } catch (const std::exception& ex) {
            Log::Error(std::string("world picker failed: ") + ex.what());
        }
        if (!picked || !picked->activeInHierarchy()) return;
        // References are gathered first, since OnMouseDown may add or destroy components while the
        // list is walked.
        std::vector<Ref<Component>> list;
        for (auto& c : picked->Components()) list.emplace_back(c.get());
        World* w = World::Current();
        for (auto& r : list) {
            Component* c = r.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (w) w->SafeCall(*c, "OnMouseDown", [c] { c->OnMouseDown(); });
            else c->OnMouseDown();
        }
        return;
    }
    GameObject* downTarget = ui::FindHandler<IPointerDownHandler>(hit);
    // The press belongs to the down handler, else to the click handler.
    e.pointerPress = downTarget ? downTarget : ui::FindHandler<IPointerClickHandler>(hit);
    // Looked up apart from the press, so a button inside a draggable panel can take the press
    // while the panel takes the drag.
    e.pointerDrag = ui::FindHandler<IDragHandler>(hit);
    // Stored before sending, so a handler can already find this press through Pointer.
    pointers_[id] = e;
    if (downTarget) {
        // Handlers get a copy; what they change in it doesn't reach the stored press.
        PointerEventData sent = e;
        ui::Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(sent); });
    }
}

void EventSystem::PointerMove(int id, glm::vec2 pos) {
    if (!IsFinite(pos)) return;
    lastSeen_[id] = pos;
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData e = it->second;
    e.delta = pos - e.position;
    e.position = pos;
    e.pointerCurrentRaycast = RaycastTop(pos);
    bool begin = false;
    // Distance is measured from the press, not the last move. With a threshold of 10, two moves of
    // 6 the same way begin a drag at 12, and its first OnDrag carries a delta of 6.
    if (e.pointerDrag && !e.dragging && glm::length(pos - e.pressPosition) >= dragThreshold) {
        e.dragging = true;
        begin = true;
    }
    it->second = e;
    GameObject* drag = e.pointerDrag.Get();
    if (begin) ui::Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // A pointer that hasn't moved sends no OnDrag, though it stays in the dragging state.
    if (e.dragging && (e.delta.x != 0 || e.delta.y != 0))
        ui::Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int id, glm::vec2 pos, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (!canceled && IsFinite(pos) && pos != it->second.position) {
        // The last stretch of movement goes through PointerMove, so it can still begin a drag or
        // deliver a final OnDrag before the release.
        PointerMove(id, pos);
        // Handlers run by that move may have removed the entry, which would leave the old iterator
        // invalid.
        it = pointers_.find(id);
        if (it == pointers_.end()) return;
    }
    PointerEventData e = it->second;
    // Erased before the events go out, so handlers see the pointer as released and may start a new
    // press with the same id.
    pointers_.erase(it);
    if (IsFinite(pos)) {
        e.delta = pos - e.position;
        e.position = pos;
        lastSeen_[id] = pos;
    }
    GameObject* hit = RaycastTop(e.position);
    e.pointerCurrentRaycast = hit;
    GameObject* press = e.pointerPress.Get();
    ui::Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // A click needs the release to resolve to the object that took the press; landing on another
    // child of it still counts. Having dragged doesn't prevent the click.
    if (!canceled && press && ui::FindHandler<IPointerClickHandler>(hit) == press)
        ui::Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        ui::Send<IEndDragHandler>(e.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::Scroll(glm::vec2 pos, glm::vec2 delta) {
    if (!IsFinite(pos) || !IsFinite(delta)) return;
    PointerEventData e;
    e.position = pos;
    e.scrollDelta = delta;
    GameObject* hit = RaycastTop(pos);
    e.pointerCurrentRaycast = hit;
    ui::Send<IScrollHandler>(ui::FindHandler<IScrollHandler>(hit), [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::OnFrameStart() {
    // Runs before any pointer event, so queued override presses are in force for the whole frame.
    Controls::BeginFrame();
    // Fingers gone since last frame are no longer "over" anything.
    std::erase_if(lastSeen_, [this](const auto& kv) { return kv.first >= 0 && !pointers_.count(kv.first); });

    if (Input::mousePresent()) {
        glm::vec2 pos = Input::mousePosition();
        lastSeen_[-1] = pos;
        for (int b = 0; b < 3; ++b) {
            // Buttons 0, 1 and 2 become ids -1, -2 and -3, leaving ids from 0 up to touches.
            int id = -1 - b;
            bool pressed = pointers_.count(id) > 0;
            if (Input::GetMouseButtonDown(b)) {
                PointerDown(id, pos, PointerButton(b));
                // Lets a click that goes down and up within one frame reach the release below.
                pressed = true;
            } else if (pressed && Input::GetMouseButton(b)) {
                PointerMove(id, pos);
            }
            if (pressed && Input::GetMouseButtonUp(b)) PointerUp(id, pos);
            else if (pressed && !Input::GetMouseButton(b) && pointers_.count(id)) PointerUp(id, pos, true);
        }
    }

    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
        seen.push_back(t.fingerId);
        bool pressed = pointers_.count(t.fingerId) > 0;
        switch (t.phase) {
        case TouchPhase::Began:
            PointerDown(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A finger first met in mid-gesture is treated as a new press.
            if (!pressed) PointerDown(t.fingerId, t.position);
            else PointerMove(t.fingerId, t.position);
            break;
        case TouchPhase::Ended:
            // A tap whose beginning was never reported still gets its down before its up.
            if (!pressed) PointerDown(t.fingerId, t.position);
            PointerUp(t.fingerId, t.position);
            break;
        case TouchPhase::Canceled:
            PointerUp(t.fingerId, t.position, true);
            break;
        }
    }
    // A finger that vanished without an end is a cancel.
    std::vector<int> stale;
    // Ids are collected first because PointerUp erases from pointers_, which would break this
    // loop.
    for (auto& [id, e] : pointers_)
        if (id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end()) stale.push_back(id);
    for (int id : stale) PointerUp(id, pointers_[id].position, true);

    glm::vec2 scroll = Input::mouseScrollDelta();
    if ((scroll.x != 0 || scroll.y != 0) && Input::mousePresent()) Scroll(Input::mousePosition(), scroll);
}

} // namespace engine
