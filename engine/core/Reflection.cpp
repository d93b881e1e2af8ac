#include <cctype>
#include "engine/core/Reflection.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

const char* ArgKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    }
    return "?";
}

ArgKind ArgKindOf(const ArgValue& v) {
    switch (v.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::Bool;
    case 4: return ArgKind::String;
    case 5: return ArgKind::Object;
    default: return ArgKind::None;
    }
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    gameObjectType_.name = "GameObject";
    gameObjectType_.methods.push_back(MethodInfo{"SetActive", ArgKind::Bool, [](Component& c, const ArgValue& v) {
                                                     auto* b = std::get_if<bool>(&v);
                                                     if (c.gameObject()) c.gameObject()->SetActive(b && *b);
                                                 }});
}

TypeInfo& TypeRegistry::Insert(TypeInfo info) {
    if (auto it = byName_.find(info.name); it != byName_.end()) {
        // Registering twice (tests, several worlds) refreshes the entry in place.
        *it->second = std::move(info);
        byType_[it->second->cppType] = it->second;
        return *it->second;
    }
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byName_[t->name] = t;
    byType_[t->cppType] = t;
    return *t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::FindRecord(std::type_index t) const {
    auto it = records_.find(t);
    return it == records_.end() ? nullptr : &it->second;
}

const std::map<std::string, int>* TypeRegistry::FindEnum(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second.second;
}

std::string TypeRegistry::EnumTypeName(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? std::string("enum") : it->second.first;
}

bool CallMethod(Component& c, std::string_view method, const ArgValue& arg) {
    const MethodInfo* m = c.Type() ? c.Type()->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("no method " + std::string(method) + " on " + (c.Type() ? c.Type()->name : std::string("component")));
        return false;
    }
    ArgKind given = ArgKindOf(arg);
    bool fits = given == m->arg || (m->arg == ArgKind::Float && given == ArgKind::Int) ||
                (m->arg == ArgKind::Object && given == ArgKind::None);
    if (!fits) {
        Log::Error("method " + std::string(method) + " takes " + ArgKindName(m->arg) + ", given " + ArgKindName(given));
        return false;
    }
    bool ok = true;
    try {
        m->invoke(c, arg);
    } catch (const std::exception& e) {
        LogCallbackError(c, std::string(method).c_str(), e.what());
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------- load context

std::string LoadContext::Where(const YAML::Node& at) const {
    YAML::Mark m = at.Mark();
    return file_ + ":" + std::to_string(m.line >= 0 ? m.line + 1 : 0);
}

void LoadContext::Fail(const YAML::Node& at, const std::string& what) const { Fail(at.Mark(), what); }

void LoadContext::Fail(const YAML::Mark& m, const std::string& what) const {
    throw DataError(file_ + ":" + std::to_string(m.line >= 0 ? m.line + 1 : 0) + ": " + what);
}

void LoadContext::DeferRef(const YAML::Node& at, std::string path, Binder bind) {
    deferred_.push_back(Deferred{at, std::move(path), std::move(bind)});
}

// ---------------------------------------------------------------- codecs

namespace codec {

namespace {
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
        if (used != n.Scalar().size() || !std::isfinite(v)) throw std::out_of_range("");
        return v;
    } catch (const std::exception&) {
        ctx.Fail(n, "expected a number, got " + Shown(n));
    }
}

bool ReadBool(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        if (s == "true" || s == "True" || s == "yes") return true;
        if (s == "false" || s == "False" || s == "no") return false;
    }
    ctx.Fail(n, "expected true or false, got " + Shown(n));
}

std::string ReadString(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsNull()) return "";
    if (!n.IsScalar()) ctx.Fail(n, "expected a text, got " + Shown(n));
    return n.Scalar();
}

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

std::string EnumName(std::type_index t) { return TypeRegistry::Get().EnumTypeName(t); }

const RecordInfo* Record(std::type_index t) { return TypeRegistry::Get().FindRecord(t); }

void ReadRecord(const RecordInfo& rec, void* obj, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "expected a map for " + rec.name + ", got " + Shown(n));
    for (auto kv : n) {
        std::string key = kv.first.Scalar();
        const FieldInfo* f = nullptr;
        for (auto& cand : rec.fields)
            if (cand.name == key) f = &cand;
        if (!f) ctx.Fail(kv.first, "unknown field '" + key + "' of " + rec.name);
        f->read(obj, kv.second, ctx);
    }
}

std::vector<float> ReadFloats(const YAML::Node& n, LoadContext& ctx, size_t minCount, size_t maxCount) {
    std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount);
    if (n.IsScalar() && minCount <= 1) return {ReadFloat(n, ctx)};
    if (!n.IsSequence() || n.size() < minCount || n.size() > maxCount)
        ctx.Fail(n, "expected a list of " + want + " numbers, got " + Shown(n));
    std::vector<float> out;
    for (size_t i = 0; i < n.size(); ++i) out.push_back(ReadFloat(n[i], ctx));
    return out;
}

glm::quat EulerDegrees(const glm::vec3& e) { return Euler(e); }

Color ReadColor(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsScalar() && !n.Scalar().empty() && n.Scalar()[0] == '#') {
        const std::string& s = n.Scalar();
        bool hex = (s.size() == 7 || s.size() == 9);
        for (size_t i = 1; hex && i < s.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!hex) ctx.Fail(n, "expected a colour #RRGGBB or #RRGGBBAA, got '" + s + "'");
        auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        return Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    }
    if (!n.IsSequence()) ctx.Fail(n, "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    auto v = ReadFloats(n, ctx, 3, 4);
    for (float f : v)
        if (f < 0 || f > 1) ctx.Fail(n, "colour channels go from 0 to 1");
    return Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f);
}


Component* RequireComponent(GameObject& obj, std::type_index t, const YAML::Node& at, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    Component* c = nullptr;
    if (info) c = obj.GetComponent(*info);
    if (!c) ctx.Fail(at, "'" + obj.Path() + "' has no " + (info ? info->name : std::string("such")) + " component");
    return c;
}

} // namespace codec
} // namespace engine
