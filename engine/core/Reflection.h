#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/FieldType.h"
#include "engine/core/GameObject.h"

namespace engine {

// What went wrong reading data: "file:line: message".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hands the reader the address of a value of the field's type; `write` stores it
// (directly, or through a setter once the value is read).
using FieldFill = std::function<void(void* value)>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    const FieldType* type = nullptr;
    std::function<void(void* obj, const FieldFill&)> write;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const ArgValue&)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
};

// A plain struct read from scene data as a nested map (identifier records...).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
};

template <class T> class TypeBuilder;
template <class T> class RecordBuilder;

// One registry of component types, records and enums. Filled by explicit
// registration lists at start-up.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T, class Base = Component>
    TypeBuilder<T> Add(const std::string& name);
    template <class T>
    RecordBuilder<T> AddRecord(const std::string& name);
    template <class E>
    void AddEnum(const std::string& name, std::vector<std::pair<std::string, E>> values);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    template <class T> const TypeInfo* Of() const { return Find(std::type_index(typeid(T))); }
    const RecordInfo* FindRecord(std::type_index t) const;
    const std::map<std::string, int>* FindEnum(std::type_index t) const;
    std::string EnumTypeName(std::type_index t) const;

    // The pseudo-type whose methods a UI event may call on a bare game object.
    const TypeInfo& GameObjectMethods() const { return gameObjectType_; }

    TypeInfo& Insert(TypeInfo info);

private:
    TypeRegistry();
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, RecordInfo> records_;
    std::unordered_map<std::type_index, std::pair<std::string, std::map<std::string, int>>> enums_;
    TypeInfo gameObjectType_;
};

// Calls a registered method by name; false (and an error logged) when missing
// or the argument does not fit.
// The type's name as data errors show it (enum names as registered now).
std::string FieldTypeName(const FieldType& t);
// True when reading a value of `t` leaves work for after the file is read (references, events).
bool ResolvesLater(const FieldType& t);

bool CallMethod(Component& c, std::string_view method, const ArgValue& arg = {});
ArgKind ArgKindOf(const ArgValue& v);


template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    TypeBuilder& Field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const FieldType& type = FieldTypeFor<F>::Get();
        info_.fields.push_back(FieldInfo{name, FieldTypeName(type), &type, [member](void* obj, const FieldFill& fill) {
                                             fill(&(static_cast<T*>(static_cast<Component*>(obj))->*member));
                                         }});
        return *this;
    }

    // A field written through a setter (clamping, side effects) rather than directly.
    template <class C, class V>
    TypeBuilder& Setter(const std::string& name, void (C::*set)(V)) {
        using P = std::remove_cvref_t<V>;
        const FieldType& type = FieldTypeFor<P>::Get();
        // References resolve after the whole file is read, into the value handed to the
        // setter, which is gone by then.
        if (ResolvesLater(type)) throw std::logic_error("setter field " + name + " cannot hold references or events");
        info_.fields.push_back(FieldInfo{name, FieldTypeName(type), &type, [set](void* obj, const FieldFill& fill) {
                                             P v{};
                                             fill(&v);
                                             (static_cast<T*>(static_cast<Component*>(obj))->*set)(v);
                                         }});
        return *this;
    }

    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*fn)()) {
        info_.methods.push_back(MethodInfo{name, ArgKind::None, [fn](Component& c, const ArgValue&) {
                                               (static_cast<T&>(c).*fn)();
                                           }});
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Method(const std::string& name, void (C::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        info_.methods.push_back(MethodInfo{name, ArgKindFor<P>(), [fn](Component& c, const ArgValue& v) {
                                               (static_cast<T&>(c).*fn)(ArgAs<P>(v));
                                           }});
        return *this;
    }

private:
    template <class P> static constexpr ArgKind ArgKindFor() {
        if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<P, GameObject*>) return ArgKind::Object;
        else static_assert(sizeof(P) == 0, "method argument must be int, float, bool, string or GameObject*");
    }
    template <class P> static P ArgAs(const ArgValue& v) {
        if constexpr (std::is_same_v<P, GameObject*>) {
            auto* r = std::get_if<Ref<GameObject>>(&v);
            return r ? r->Get() : nullptr;
        } else if constexpr (std::is_same_v<P, float>) {
            if (auto* i = std::get_if<int>(&v)) return float(*i);
            auto* f = std::get_if<float>(&v);
            return f ? *f : 0.0f;
        } else {
            auto* p = std::get_if<P>(&v);
            return p ? *p : P{};
        }
    }
    TypeInfo& info_;
};

template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class F>
    RecordBuilder& Field(const std::string& name, F T::*member) {
        const FieldType& type = FieldTypeFor<F>::Get();
        info_.fields.push_back(FieldInfo{name, FieldTypeName(type), &type, [member](void* obj, const FieldFill& fill) {
                                             fill(&(static_cast<T*>(obj)->*member));
                                         }});
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class T, class Base>
TypeBuilder<T> TypeRegistry::Add(const std::string& name) {
    static_assert(std::is_base_of_v<Base, T>);
    TypeInfo info;
    info.name = name;
    info.cppType = std::type_index(typeid(T));
    if constexpr (!std::is_same_v<Base, Component>) {
        info.base = Find(std::type_index(typeid(Base)));
        if (!info.base) throw std::logic_error("register base type before " + name);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    return TypeBuilder<T>(Insert(std::move(info)));
}

template <class T>
RecordBuilder<T> TypeRegistry::AddRecord(const std::string& name) {
    auto& r = records_[std::type_index(typeid(T))];
    r.name = name;
    r.fields.clear();
    return RecordBuilder<T>(r);
}

template <class E>
void TypeRegistry::AddEnum(const std::string& name, std::vector<std::pair<std::string, E>> values) {
    auto& e = enums_[std::type_index(typeid(E))];
    e.first = name;
    e.second.clear();
    for (auto& [n, v] : values) e.second[n] = static_cast<int>(v);
}

} // namespace engine
