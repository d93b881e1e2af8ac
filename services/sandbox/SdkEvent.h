#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace services {

// An SDK event: handlers run in the order they were added, every one for every
// raise. A handler added with an owner is dropped, not run, once the owner is gone.
template <class... A>
class SdkEvent {
public:
    using Fn = std::function<void(A...)>;

    void Add(Fn fn) { Add(nullptr, std::move(fn)); }
    void Add(const engine::Object* owner, Fn fn) {
        if (!fn) return;
        handlers_.push_back(Handler{owner != nullptr, engine::Ref<engine::Object>(const_cast<engine::Object*>(owner)), std::move(fn)});
    }
    void Clear() { handlers_.clear(); }
    int Count() const {
        int n = 0;
        for (auto& h : handlers_) n += (!h.owned || h.owner) ? 1 : 0;
        return n;
    }
    void Raise(A... args) const {
        auto copy = handlers_; // a handler may add handlers or destroy its owner
        for (auto& h : copy) {
            if (h.owned && !h.owner) continue;
            h.fn(args...);
        }
        std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
    }

private:
    struct Handler {
        bool owned;
        engine::Ref<engine::Object> owner;
        Fn fn;
    };
    mutable std::vector<Handler> handlers_;
};

// A callback kept by an SDK until its answer: dropped when its owner is gone.
template <class... A>
std::function<void(A...)> Guarded(const engine::Object* owner, std::function<void(A...)> fn) {
    if (!owner) return fn;
    engine::Ref<engine::Object> ref(const_cast<engine::Object*>(owner));
    return [ref, fn = std::move(fn)](A... args) {
        if (ref && fn) fn(args...);
    };
}

} // namespace services
