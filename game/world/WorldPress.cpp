/*
 * Passes a left press on a UI element to OnMouseDown of the enabled components on the object the
 * event system's picker finds.
 */
#include "game/world/WorldPress.h"

#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

void WorldPress::Register(engine::TypeRegistry& r) { r.Add<WorldPress>("WorldPress"); }

void WorldPress::OnPointerDown(engine::PointerEventData& e) {
    engine::World* w = engine::World::Current();
    auto* events = w ? w->GetSystem<engine::EventSystem>() : nullptr;
    if (!events || !events->worldPicker || e.button != engine::PointerButton::Left) return;
    engine::GameObject* picked = events->worldPicker(e.position);
    if (!picked || !picked->activeInHierarchy()) return;
    // Copied first, as a handler may add or remove components during the loop; a Ref whose
    // component is gone is skipped.
    std::vector<engine::Ref<engine::Component>> list;
    for (auto& c : picked->Components()) list.emplace_back(c.get());
    for (auto& ref : list)
        if (engine::Component* c = ref.Get(); c && c->isActiveAndEnabled())
            w->SafeCall(*c, "OnMouseDown", [c] { c->OnMouseDown(); });
}

} // namespace game
