#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

// Shows or hides an object that scene data may have left unset.
inline void SetShown(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Hides every object of the list, then shows entry `index` (none when out of range).
inline void ShowOnly(std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    for (auto& o : list) SetShown(o, false);
    if (index >= 0 && index < static_cast<int>(list.size())) SetShown(list[size_t(index)], true);
}

} // namespace game
