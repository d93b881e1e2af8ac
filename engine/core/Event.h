#pragma once
// Events that scene data can wire (button clicks, toggles, first-use hints...)
// and that code can listen to. Usable by every layer.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// One call wired in scene data: {target: PATH, component: TYPE, method: NAME, arg: VALUE}
// or {..., dynamic: true} to pass the event's own argument.
struct PersistentCall {
    Ref<GameObject> target;
    const TypeInfo* component = nullptr; // null: a method of the game object itself
    std::string method; // looked up at each run: registries may be refreshed
    ArgValue arg;
    bool dynamic = false;
    std::string where; // "file:line", for run-time errors

    // Runs the call; `eventArg` is used when dynamic. Errors are logged, never thrown.
    void Run(const ArgValue& eventArg) const;
};

namespace eventdetail {
void LogListenerError(const char* message);

template <class T> constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<T, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>) return ArgKind::String;
    else static_assert(sizeof(T) == 0, "an event argument is bool, int, float or string");
}
} // namespace eventdetail

// An event with no argument (A empty) or one argument. Persistent calls run
// first, then run-time listeners in the order they were added. A listener
// that throws is logged and the others still run.
template <class... A>
class BasicEvent {
    static_assert(sizeof...(A) <= 1, "events take at most one argument");

public:
    using Fn = std::function<void(A...)>;

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) { return Add(nullptr, std::move(fn)); }
    // Dropped, not run, once `owner` is destroyed.
    int AddListener(const Object* owner, Fn fn) { return Add(owner, std::move(fn)); }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return int(listeners_.size()); }

    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
    std::vector<PersistentCall>& PersistentCalls() { return calls_; }

    void Invoke(A... args) const {
        ArgValue value;
        if constexpr (sizeof...(A) == 1) value = ToArg(args...);
        // Copies: a call may add or remove listeners, or destroy this event's owner.
        auto calls = calls_;
        for (auto& c : calls) c.Run(value);
        auto listeners = listeners_;
        for (auto& l : listeners) {
            if (l.owned && !l.owner) continue;
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                eventdetail::LogListenerError(e.what());
            } catch (...) {
                eventdetail::LogListenerError("unknown exception");
            }
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    }

    static constexpr ArgKind ArgumentKind() {
        if constexpr (sizeof...(A) == 0) return ArgKind::None;
        else return eventdetail::KindOf<std::remove_cvref_t<A>...>();
    }

private:
    template <class T> static ArgValue ToArg(const T& v) { return ArgValue(std::in_place_type<T>, v); }
    struct Listener {
        int id;
        bool owned;
        Ref<Object> owner;
        Fn fn;
    };
    int Add(const Object* owner, Fn fn) {
        if (!fn) return -1;
        int id = nextId_++;
        listeners_.push_back(Listener{id, owner != nullptr, Ref<Object>(const_cast<Object*>(owner)), std::move(fn)});
        return id;
    }
    std::vector<PersistentCall> calls_;
    mutable std::vector<Listener> listeners_;
    int nextId_ = 1;
};

using Event = BasicEvent<>;
template <class T>
using EventOf = BasicEvent<T>;

// A list of persistent calls in scene data; an empty list or null clears them.
template <class... A>
struct FieldTypeFor<BasicEvent<A...>> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::Event;
            t.name = "event";
            t.cppType = typeid(BasicEvent<A...>);
            t.eventArg = BasicEvent<A...>::ArgumentKind();
            t.calls = [](void* field) { return &static_cast<BasicEvent<A...>*>(field)->PersistentCalls(); };
            return t;
        }();
        return type;
    }
};

} // namespace engine
