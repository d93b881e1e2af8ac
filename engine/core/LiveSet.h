#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// The components a system advances each frame, held weakly: a destroyed one
// drops out at the next pass.
template <class T>
class LiveSet {
public:
    void Add(T* item) {
        for (auto& r : items_)
            if (r == item) return;
        items_.emplace_back(item);
    }
    void Remove(T* item) {
        for (auto& r : items_)
            if (r == item) r.Reset();
    }
    // Calls fn for every live, active and enabled member.
    template <class F>
    void ForEachActive(F&& fn) {
        for (auto& r : items_)
            if (T* t = r.Get(); t && t->isActiveAndEnabled()) fn(*t);
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }

private:
    std::vector<Ref<T>> items_;
};

} // namespace engine
