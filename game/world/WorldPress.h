#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A see-through UI area that hands presses on to the scene object under the pointer, so that
// a mini-game's targets stay pressable where the look pad would otherwise take the press.
class WorldPress : public engine::Component, public engine::IPointerDownHandler {
public:
    static void Register(engine::TypeRegistry& r);

    void OnPointerDown(engine::PointerEventData& e) override;
};

} // namespace game
