#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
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

void ReadCalls(std::vector<PersistentCall>& out, ArgKind eventArg, const YAML::Node& n, LoadContext& ctx) {
    out.clear();
    if (n.IsNull()) return;
    if (!n.IsSequence()) ctx.Fail(n, "an event is a list of calls {target, component, method, arg}");
    // Sized once: deferred references keep element addresses.
    out.resize(n.size());
    for (size_t i = 0; i < n.size(); ++i) {
        const YAML::Node& cn = n[i];
        PersistentCall& call = out[i];
        call.where = ctx.Where(cn);
        if (!cn.IsMap()) ctx.Fail(cn, "an event call must be a map {target, component, method, arg}");
        for (auto kv : cn) {
            std::string k = kv.first.Scalar();
            if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic")
                ctx.Fail(kv.first, "unknown key '" + k + "' of an event call (target, component, method, arg, dynamic)");
        }
        if (!cn["target"]) ctx.Fail(cn, "an event call needs a target");
        if (!cn["method"]) ctx.Fail(cn, "an event call needs a method");

        const TypeInfo* type = &TypeRegistry::Get().GameObjectMethods();
        if (auto comp = cn["component"]) {
            std::string name = codec::ReadString(comp, ctx);
            type = TypeRegistry::Get().Find(name);
            if (!type) ctx.Fail(comp, "unknown component '" + name + "'");
            call.component = type;
        }
        call.method = codec::ReadString(cn["method"], ctx);
        const MethodInfo* m = type->FindMethod(call.method);
        if (!m) ctx.Fail(cn["method"], type->name + " has no method '" + call.method + "'");
        if (auto d = cn["dynamic"]) call.dynamic = codec::ReadBool(d, ctx);

        const YAML::Node argNode = cn["arg"];
        if (call.dynamic) {
            if (argNode) ctx.Fail(argNode, "a dynamic call takes the event's value, not an arg");
            if (eventArg == ArgKind::None) ctx.Fail(cn["dynamic"], "this event has no value to pass (dynamic needs an event with an argument)");
            if (!Fits(m->arg, eventArg))
                ctx.Fail(cn["method"], "'" + call.method + "' takes " + ArgKindName(m->arg) + ", the event passes " +
                                           ArgKindName(eventArg));
        } else if (m->arg == ArgKind::None) {
            if (argNode) ctx.Fail(argNode, "'" + call.method + "' takes no argument");
        } else if (!argNode) {
            if (m->arg != ArgKind::Object)
                ctx.Fail(cn, "'" + call.method + "' takes a " + ArgKindName(m->arg) + " argument (arg missing)");
        } else {
            const std::string want = std::string("'") + call.method + "' takes a " + ArgKindName(m->arg) + " argument: ";
            if (!argNode.IsScalar()) ctx.Fail(argNode, want + "got a list or map");
            try {
                switch (m->arg) {
                case ArgKind::Int: call.arg = codec::ReadInt(argNode, ctx); break;
                case ArgKind::Float: call.arg = codec::ReadFloat(argNode, ctx); break;
                case ArgKind::Bool: call.arg = codec::ReadBool(argNode, ctx); break;
                case ArgKind::String: call.arg = codec::ReadString(argNode, ctx); break;
                case ArgKind::Object:
                    call.arg = Ref<GameObject>();
                    ctx.DeferRef(argNode, codec::ReadString(argNode, ctx), [&call](GameObject& t, const YAML::Node&, LoadContext&) {
                        call.arg = Ref<GameObject>(&t);
                    });
                    break;
                case ArgKind::None: break;
                }
            } catch (const DataError& e) {
                // Name the method in the message as well as the bad value.
                std::string what = e.what();
                size_t colon = what.find(": ");
                ctx.Fail(argNode, want + (colon == std::string::npos ? what : what.substr(colon + 2)));
            }
        }

        const TypeInfo* needs = call.component;
        ctx.DeferRef(cn["target"], codec::ReadString(cn["target"], ctx),
                     [&call, needs](GameObject& t, const YAML::Node& at, LoadContext& c) {
                         if (needs) codec::RequireComponent(t, needs->cppType, at, c);
                         call.target = &t;
                     });
    }
}

} // namespace eventdetail
} // namespace engine
