/*
 * Turns YAML nodes into typed values and stores them through the accessors of the reflection
 * types. ReadField obtains a field's storage and hands it to ReadValue, which switches on the
 * field's kind and recurses through records and lists down to the scalar readers. Bad data ends in
 * LoadContext::Fail, which throws DataError with file and line; values written before the error
 * stay written. References are queued as callbacks that hold raw addresses, so the storage they
 * point to must stay in place until the queue has run.
 */
#include "engine/scene/FieldCodec.h"

#include <cctype>
#include <cmath>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// ---------------------------------------------------------------- load context

std::string LoadContext::Where(const YAML::Node& at) const {
    YAML::Mark m = at.Mark();
    return file_ + ":" + std::to_string(m.line >= 0 ? m.line + 1 : 0);
}

void LoadContext::Fail(const YAML::Node& at, const std::string& what) const { Fail(at.Mark(), what); }

void LoadContext::Fail(const YAML::Mark& m, const std::string& what) const {
    throw DataError(file_ + ":" + std::to_string(m.line >= 0 ? m.line + 1 : 0) + ": " + what);
}

// Nothing is looked up here, so a path may name an object that appears later in the file.
void LoadContext::DeferRef(const YAML::Node& at, std::string path, Binder bind) {
    deferred_.push_back(Deferred{at, std::move(path), std::move(bind)});
}

// ---------------------------------------------------------------- codecs

namespace codec {

namespace {
// Describes a node for error messages; null and undefined nodes both come out as "nothing".
std::string Shown(const YAML::Node& n) {
    if (n.IsScalar()) return "'" + n.Scalar() + "'";
    if (n.IsSequence()) return "a list";
    if (n.IsMap()) return "a map";
    return "nothing";
}
} // namespace

int ReadInt(const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, "expected an integer, got " + Shown(n));
    try {
        size_t used = 0;
        // Base 10 stops "0x10" after the first digit, and the length check then refuses it, as it
        // does "12abc". Parsing into 64 bits lets 3000000000 reach the range check instead of
        // being cut down to an int.
        long long v = std::stoll(n.Scalar(), &used, 10);
        if (used != n.Scalar().size() || v < INT32_MIN || v > INT32_MAX) throw std::out_of_range("");
        return int(v);
    } catch (const std::exception&) {
        ctx.Fail(n, "expected an integer, got " + Shown(n));
    }
}

float ReadFloat(const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, "expected a number, got " + Shown(n));
    try {
        size_t used = 0;
        float v = std::stof(n.Scalar(), &used);
        // stof accepts "inf" and "nan", so finiteness needs its own check. A value too large for a
        // float, such as 1e50, makes stof throw and ends in the same message.
        if (used != n.Scalar().size() || !std::isfinite(v)) throw std::out_of_range("");
        return v;
    } catch (const std::exception&) {
        ctx.Fail(n, "expected a number, got " + Shown(n));
    }
}

// Just these six spellings count; "on", "1" or "TRUE" are errors.
bool ReadBool(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        if (s == "true" || s == "True" || s == "yes") return true;
        if (s == "false" || s == "False" || s == "no") return false;
    }
    ctx.Fail(n, "expected true or false, got " + Shown(n));
}

std::string ReadString(const YAML::Node& n, LoadContext& ctx) {
    // A key with no value reads as empty text, whereas the number and bool readers refuse it.
    if (n.IsNull()) return "";
    if (!n.IsScalar()) ctx.Fail(n, "expected a text, got " + Shown(n));
    return n.Scalar();
}

// Names must match the registered ones exactly, including case; the error lists the accepted
// names.
int ReadEnum(std::type_index t, const YAML::Node& n, LoadContext& ctx) {
    const auto* values = TypeRegistry::Get().FindEnum(t);
    if (!values) ctx.Fail(n, "enum type is not registered for scene data");
    if (n.IsScalar()) {
        auto it = values->find(n.Scalar());
        if (it != values->end()) return it->second;
    }
    std::string names;
    for (auto& [k, v] : *values) names += (names.empty() ? "" : ", ") + k;
    ctx.Fail(n, "expected one of " + names + " for " + TypeRegistry::Get().EnumTypeName(t) + ", got " + Shown(n));
}

// Keys that are absent leave their members as they were, so a partial map works as an override. An
// unknown key is an error, which catches misspelt fields.
static void ReadRecord(const RecordInfo& rec, void* obj, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "expected a map for " + rec.name + ", got " + Shown(n));
    for (auto kv : n) {
        std::string key = kv.first.Scalar();
        const FieldInfo* f = nullptr;
        for (auto& cand : rec.fields)
            if (cand.name == key) f = &cand;
        if (!f) ctx.Fail(kv.first, "unknown field '" + key + "' of " + rec.name);
        ReadField(*f, obj, kv.second, ctx);
    }
}

std::vector<float> ReadFloats(const YAML::Node& n, LoadContext& ctx, size_t minCount, size_t maxCount) {
    std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount);
    // A bare number passes as a list of one, but only where a single value is allowed.
    if (n.IsScalar() && minCount <= 1) return {ReadFloat(n, ctx)};
    if (!n.IsSequence() || n.size() < minCount || n.size() > maxCount)
        ctx.Fail(n, "expected a list of " + want + " numbers, got " + Shown(n));
    std::vector<float> out;
    for (size_t i = 0; i < n.size(); ++i) out.push_back(ReadFloat(n[i], ctx));
    return out;
}

glm::quat EulerDegrees(const glm::vec3& e) { return Euler(e); }

Color ReadColor(const YAML::Node& n, LoadContext& ctx) {
    // The text has to be quoted in the file, because an unquoted # after a space starts a YAML
    // comment.
    if (n.IsScalar() && !n.Scalar().empty() && n.Scalar()[0] == '#') {
        const std::string& s = n.Scalar();
        bool hex = (s.size() == 7 || s.size() == 9);
        // Digits are checked before conversion because stoi alone would accept a pair such as "1g"
        // as 1.
        for (size_t i = 1; hex && i < s.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!hex) ctx.Fail(n, "expected a colour #RRGGBB or #RRGGBBAA, got '" + s + "'");
        // Each channel is two hex digits: "#FF8000" gives 255/255 = 1, 128/255 = 0.502 and 0, with
        // alpha 1 because the eight-digit form wasn't used.
        auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        return Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    }
    if (!n.IsSequence()) ctx.Fail(n, "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    auto v = ReadFloats(n, ctx, 3, 4);
    for (float f : v)
        if (f < 0 || f > 1) ctx.Fail(n, "colour channels go from 0 to 1");
    return Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f);
}


// Never returns null: a missing component, or a type the registry doesn't know, throws at the
// given node.
Component* RequireComponent(GameObject& obj, std::type_index t, const YAML::Node& at, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    Component* c = nullptr;
    if (info) c = obj.GetComponent(*info);
    if (!c) ctx.Fail(at, "'" + obj.Path() + "' has no " + (info ? info->name : std::string("such")) + " component");
    return c;
}


namespace {
// Int widens to Float and nothing else converts, so an event passing a Float can't drive a method
// that takes an Int.
bool Fits(ArgKind method, ArgKind given) { return method == given || (method == ArgKind::Float && given == ArgKind::Int); }

// The persistent calls of an event: a list of {target, component, method, arg | dynamic}.
void ReadCalls(std::vector<PersistentCall>& out, ArgKind eventArg, const YAML::Node& n, LoadContext& ctx) {
    // Old calls go first, so a null node leaves an empty event and a second read replaces the list
    // instead of adding to it.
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
            // Unknown keys are refused before the required ones are looked for, so a misspelt
            // "target" is reported under the name that was written.
            std::string k = kv.first.Scalar();
            if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic")
                ctx.Fail(kv.first, "unknown key '" + k + "' of an event call (target, component, method, arg, dynamic)");
        }
        if (!cn["target"]) ctx.Fail(cn, "an event call needs a target");
        if (!cn["method"]) ctx.Fail(cn, "an event call needs a method");

        // Without a component key the method is looked up among those of the game object itself,
        // and call.component isn't set.
        const TypeInfo* type = &TypeRegistry::Get().GameObjectMethods();
        if (auto comp = cn["component"]) {
            std::string name = ReadString(comp, ctx);
            type = TypeRegistry::Get().Find(name);
            if (!type) ctx.Fail(comp, "unknown component '" + name + "'");
            call.component = type;
        }
        call.method = ReadString(cn["method"], ctx);
        const MethodInfo* m = type->FindMethod(call.method);
        if (!m) ctx.Fail(cn["method"], type->name + " has no method '" + call.method + "'");
        if (auto d = cn["dynamic"]) call.dynamic = ReadBool(d, ctx);

        const YAML::Node argNode = cn["arg"];
        // Three cases follow: the event supplies the value, the method takes none, or the file
        // must supply one. Checking kinds here reports a mismatch at load time with its line.
        if (call.dynamic) {
            if (argNode) ctx.Fail(argNode, "a dynamic call takes the event's value, not an arg");
            if (eventArg == ArgKind::None) ctx.Fail(cn["dynamic"], "this event has no value to pass (dynamic needs an event with an argument)");
            if (!Fits(m->arg, eventArg))
                ctx.Fail(cn["method"], "'" + call.method + "' takes " + ArgKindName(m->arg) + ", the event passes " +
                                           ArgKindName(eventArg));
        } else if (m->arg == ArgKind::None) {
            if (argNode) ctx.Fail(argNode, "'" + call.method + "' takes no argument");
        } else if (!argNode) {
            // Only an object argument may be left out; the call then keeps the argument it was
            // created with.
            if (m->arg != ArgKind::Object)
                ctx.Fail(cn, "'" + call.method + "' takes a " + ArgKindName(m->arg) + " argument (arg missing)");
        } else {
            const std::string want = std::string("'") + call.method + "' takes a " + ArgKindName(m->arg) + " argument: ";
            if (!argNode.IsScalar()) ctx.Fail(argNode, want + "got a list or map");
            // Only the immediate reads are covered by this try. The object binder runs later, so
            // its errors don't pass through the catch below.
            try {
                switch (m->arg) {
                case ArgKind::Int: call.arg = ReadInt(argNode, ctx); break;
                case ArgKind::Float: call.arg = ReadFloat(argNode, ctx); break;
                case ArgKind::Bool: call.arg = ReadBool(argNode, ctx); break;
                case ArgKind::String: call.arg = ReadString(argNode, ctx); break;
                case ArgKind::Object:
                    // An empty reference holds the place until the binder fills in the object.
                    call.arg = Ref<GameObject>();
                    ctx.DeferRef(argNode, ReadString(argNode, ctx), [&call](GameObject& t, const YAML::Node&, LoadContext&) {
                        call.arg = Ref<GameObject>(&t);
                    });
                    break;
                case ArgKind::None: break;
                }
            } catch (const DataError& e) {
                // Name the method in the message as well as the bad value.
                std::string what = e.what();
                // The caught message already starts with "file:line: ". Cutting through the first
                // ": " keeps Fail from printing the position twice.
                size_t colon = what.find(": ");
                ctx.Fail(argNode, want + (colon == std::string::npos ? what : what.substr(colon + 2)));
            }
        }

        // The binder checks that the target has the component but stores the game object as the
        // target; the component type stays in call.component.
        const TypeInfo* needs = call.component;
        ctx.DeferRef(cn["target"], ReadString(cn["target"], ctx),
                     [&call, needs](GameObject& t, const YAML::Node& at, LoadContext& c) {
                         if (needs) RequireComponent(t, needs->cppType, at, c);
                         call.target = &t;
                     });
    }
}


void ReadFlags(std::type_index t, void* field, const FieldType& type, const YAML::Node& n, LoadContext& ctx) {
    // Combines the named values with OR: names worth 1 and 4 give 5. An empty list gives 0, and a
    // single name needs no list.
    int bits = 0;
    if (n.IsSequence())
        for (const auto& item : n) bits |= ReadEnum(t, item, ctx);
    else
        bits = ReadEnum(t, n, ctx);
    type.set(field, FieldValue(std::in_place_type<int>, bits));
}
} // namespace

// Fills one value in place, calling itself for list elements and, through ReadRecord, for record
// members. Naming the alternative with in_place_type fixes which kind set receives, with no
// implicit conversion between int, float and bool.
void ReadValue(const FieldType& type, void* field, const YAML::Node& n, LoadContext& ctx) {
    switch (type.kind) {
    case FieldKind::Int: type.set(field, FieldValue(std::in_place_type<int>, ReadInt(n, ctx))); return;
    case FieldKind::Float: type.set(field, FieldValue(std::in_place_type<float>, ReadFloat(n, ctx))); return;
    case FieldKind::Bool: type.set(field, FieldValue(std::in_place_type<bool>, ReadBool(n, ctx))); return;
    case FieldKind::String: type.set(field, FieldValue(std::in_place_type<std::string>, ReadString(n, ctx))); return;
    case FieldKind::Enum: type.set(field, FieldValue(std::in_place_type<int>, ReadEnum(type.cppType, n, ctx))); return;
    case FieldKind::Flags: ReadFlags(type.cppType, field, type, n, ctx); return;
    case FieldKind::Vector: {
        auto v = ReadFloats(n, ctx, size_t(type.length), size_t(type.length));
        // Vectors of each length travel as a vec4, with unused parts at zero: [3, 4] in a two-part
        // field is passed as (3, 4, 0, 0).
        glm::vec4 out(0.0f);
        for (int i = 0; i < type.length; ++i) out[i] = v[size_t(i)];
        type.set(field, FieldValue(out));
        return;
    }
    case FieldKind::Colour: type.set(field, FieldValue(ReadColor(n, ctx))); return;
    case FieldKind::Rotation: {
        auto v = ReadFloats(n, ctx, 3, 4);
        // Three numbers are Euler angles in degrees. Four are a quaternion written x, y, z, w,
        // while glm's constructor takes w first, hence v[3] in front. Normalizing lets the file
        // hold rounded values: [0, 0, 0, 2] becomes the identity.
        glm::quat q = v.size() == 3 ? EulerDegrees({v[0], v[1], v[2]}) : glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
        type.set(field, FieldValue(q));
        return;
    }
    case FieldKind::Reference: {
        // Null clears the reference at once, as there is no object to wait for.
        if (n.IsNull()) {
            type.bind(field, nullptr, nullptr);
            return;
        }
        std::string path = ReadString(n, ctx);
        // The callback keeps the addresses of both the type description and the field, so neither
        // may move or be destroyed before it runs.
        const FieldType* t = &type;
        ctx.DeferRef(n, path, [t, field](GameObject& target, const YAML::Node& at, LoadContext& c) {
            // A component reference is still written as an object path; the component is then
            // found on that object by type.
            Component* comp = t->refTarget == RefTarget::Component ? RequireComponent(target, t->cppType, at, c) : nullptr;
            t->bind(field, &target, comp);
        });
        return;
    }
    case FieldKind::Record: {
        const RecordInfo* rec = TypeRegistry::Get().FindRecord(type.cppType);
        if (!rec) ctx.Fail(n, std::string("field type is not registered for scene data: ") + type.cppType.name());
        ReadRecord(*rec, field, n, ctx);
        return;
    }
    case FieldKind::List: {
        std::string what = FieldTypeName(*type.element);
        if (!n.IsSequence()) ctx.Fail(n, "expected a list of " + what);
        // A second read of the same list (an override) must not free elements that references
        // deferred by the first read still point into: park them until the file is done.
        if (type.detach)
            if (auto old = type.detach(field)) ctx.Keep(std::move(old));
        // The list gets its full size before any element is read, because growing it later could
        // move elements whose addresses are already queued.
        type.resize(field, n.size());
        for (size_t i = 0; i < n.size(); ++i) ReadValue(*type.element, type.at(field, i), n[i], ctx);
        return;
    }
    case FieldKind::Event: ReadCalls(*type.calls(field), type.eventArg, n, ctx); return;
    }
}

void ReadField(const FieldInfo& f, void* obj, const YAML::Node& n, LoadContext& ctx) {
    // The field's write function supplies the address of the value, so this code needn't know how
    // the object stores it.
    f.write(obj, [&](void* value) { ReadValue(*f.type, value, n, ctx); });
}

} // namespace codec
} // namespace engine
