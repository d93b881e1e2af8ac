/*
 * Answers questions about registered types by name or C++ type, and calls component methods by
 * name. Lookups on a TypeInfo climb its base chain, while the registry's maps point into entries
 * it owns. CallMethod joins the two: it finds the method through the component's type, checks the
 * argument's kind, then invokes the stored callable. The field helpers at the end describe field
 * types by recursing through lists and records.
 */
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

// The case numbers are positions in the ArgValue variant, so reordering its alternatives means
// changing this switch too.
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

// Searches the type itself before its bases, so a derived field hides a base field of the same
// name. The pointer leads into the `fields` vector and does not survive that vector growing or
// being replaced.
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

// Compares addresses, not names, which works because the registry keeps a type's entry at one
// address. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// This entry is not put in the lookup maps; it is reached through GameObjectMethods(). Its
// callable takes a component but acts on the game object that owns it.
TypeRegistry::TypeRegistry() {
    gameObjectType_.name = "GameObject";
    gameObjectType_.methods.push_back(MethodInfo{"SetActive", ArgKind::Bool, [](Component& c, const ArgValue& v) {
                                                     // A value that is not a bool yields null here and is
                                                     // treated as false.
                                                     auto* b = std::get_if<bool>(&v);
                                                     if (c.gameObject()) c.gameObject()->SetActive(b && *b);
                                                 }});
}

// Entries are held by unique_ptr and overwritten in place, so the `base` pointers of derived types
// and the references held by builders stay valid as types are added or registered again.
TypeInfo& TypeRegistry::Insert(TypeInfo info) {
    if (auto it = byName_.find(info.name); it != byName_.end()) {
        // Registering twice (tests, several worlds) refreshes the entry in place.
        *it->second = std::move(info);
        // Reads the type from the stored entry because `info` has already been moved from.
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

// Null when the type was not registered; otherwise the address stays good as more records are
// added, since unordered_map does not move its elements on rehash.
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

// True only when the method was found, accepted the argument and returned without throwing.
bool CallMethod(Component& c, std::string_view method, const ArgValue& arg) {
    const MethodInfo* m = c.Type() ? c.Type()->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("no method " + std::string(method) + " on " + (c.Type() ? c.Type()->name : std::string("component")));
        return false;
    }
    ArgKind given = ArgKindOf(arg);
    // Two mismatches are let through because ArgAs converts them: int 3 reaches a float parameter
    // as 3.0f, and no argument reaches an object parameter as null. A float for an int parameter
    // is refused.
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
        // An exception derived from std::exception ends here as a logged error; other thrown types
        // pass on to the caller.
        LogCallbackError(c, std::string(method).c_str(), e.what());
        ok = false;
    }
    return ok;
}

namespace fielddetail {
std::string EnumName(std::type_index t) { return TypeRegistry::Get().EnumTypeName(t); }
} // namespace fielddetail

// One deferred part is enough: a list of records with a single reference field gives true. A
// record not yet registered gives false, so records must be registered before the setter fields
// that rely on this check.
bool ResolvesLater(const FieldType& t) {
    switch (t.kind) {
    case FieldKind::Reference:
    case FieldKind::Event: return true;
    case FieldKind::List: return ResolvesLater(*t.element);
    case FieldKind::Record: {
        const RecordInfo* rec = TypeRegistry::Get().FindRecord(t.cppType);
        if (rec)
            for (auto& f : rec->fields)
                if (f.type && ResolvesLater(*f.type)) return true;
        return false;
    }
    default: return false;
    }
}

// Lists nest, as in "list of list of ...". An enum's name is looked up at each call and reads
// "enum" until AddEnum has run; builders store the result in FieldInfo::typeName, so they keep
// whatever was known at that moment.
std::string FieldTypeName(const FieldType& t) {
    switch (t.kind) {
    case FieldKind::Enum: return TypeRegistry::Get().EnumTypeName(t.cppType);
    case FieldKind::List: return "list of " + FieldTypeName(*t.element);
    default: return t.name;
    }
}

} // namespace engine
