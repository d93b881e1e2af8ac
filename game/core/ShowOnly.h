#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

// Hides every object of the list, then shows entry `index` (none when out of range).
inline void ShowOnly(std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    for (auto& o : list)
        if (o) o->SetActive(false);
    if (index >= 0 && index < static_cast<int>(list.size()) && list[size_t(index)]) list[size_t(index)]->SetActive(true);
}

} // namespace game
