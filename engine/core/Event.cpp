/*
 * Runs calls wired in scene data. Each run resolves the target, component and method again, fits
 * the argument to the method and invokes it. A step that fails is logged with the call's `where`
 * and ends only that call.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Int to Float is the one conversion allowed: 3 reaches a float method as 3.0, while a float for
// an int method is refused.
bool Fits(ArgKind method, ArgKind given) { return method == given || (method == ArgKind::Float && given == ArgKind::Int); }

ArgValue Widen(ArgKind method, const ArgValue& v) {
    if (method == ArgKind::Float)
        if (auto* i = std::get_if<int>(&v)) return float(*i);
    return v;
}
} // namespace

void PersistentCall::Run(const ArgValue& eventArg) const {
    GameObject* obj = target.Get();
    if (!obj) {
        Log::Error(where + ": event target is gone (" + method + " not called)");
        return;
    }
    const TypeInfo& type = component ? *component : TypeRegistry::Get().GameObjectMethods();
    // Methods of the object itself are invoked through its transform, since invoke needs a
    // component.
    Component* c = component ? obj->GetComponent(*component) : obj->transform();
    if (!c) {
        Log::Error(where + ": '" + obj->Path() + "' has no " + type.name + " component (" + method + " not called)");
        return;
    }
    const MethodInfo* m = type.FindMethod(method);
    if (!m) {
        Log::Error(where + ": " + type.name + " has no method '" + method + "'");
        return;
    }
    ArgValue value = Widen(m->arg, dynamic ? eventArg : arg);
    // A method taking an object may also be called with no argument.
    if (!Fits(m->arg, ArgKindOf(value)) && !(m->arg == ArgKind::Object && ArgKindOf(value) == ArgKind::None)) {
        Log::Error(where + ": " + method + " takes " + ArgKindName(m->arg) + ", given " + ArgKindName(ArgKindOf(value)));
        return;
    }
    try {
        m->invoke(*c, value);
    } catch (const std::exception& e) {
        Log::Error(where + ": " + type.name + "." + method + " on '" + obj->Path() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(where + ": " + type.name + "." + method + " on '" + obj->Path() + "' failed");
    }
}

namespace eventdetail {

void LogListenerError(const char* message) { Log::Error(std::string("event listener failed: ") + message); }

} // namespace eventdetail
} // namespace engine
