#pragma once
#include "engine/core/GameObject.h"

namespace game {

// Shows or hides a scene-data object that may be unset.
inline void ShowObject(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace game
