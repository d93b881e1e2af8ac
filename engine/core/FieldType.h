#pragma once
#include <memory>
// What a registered field holds, described with typed values so that any data
// format (the scene layer's YAML codec, tools) can fill it without core knowing
// the format. Included by Reflection.h.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

// An argument of a method called by name (buttons, animation events, the runner).
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ArgKindName(ArgKind k);

using ArgValue = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

enum class FieldKind { Int, Float, Bool, String, Enum, Flags, Vector, Colour, Rotation, Reference, Record, List, Event };

// A value on its way into a field; which alternative a kind takes is fixed:
// Int/Enum/Flags int, Float float, Bool bool, String string, Vector vec4 (first `length`
// components), Colour Color, Rotation quat.
using FieldValue = std::variant<int, float, bool, std::string, glm::vec4, Color, glm::quat>;

struct PersistentCall;

// Reference fields hold the object itself, its transform, or one of its components.
enum class RefTarget { Object, Transform, Component };

// One C++ field type, with the operations a reader needs on a field of that type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;                    // "int", "vector3", "list of reference", an enum's name...
    std::type_index cppType = typeid(void); // enum, record, referenced component
    int length = 0;                      // vector components
    const FieldType* element = nullptr;  // list elements
    RefTarget refTarget = RefTarget::Object;
    ArgKind eventArg = ArgKind::None;    // the value an event passes

    void (*set)(void* field, const FieldValue& v) = nullptr;              // scalar kinds
    void (*bind)(void* field, GameObject* obj, Component* comp) = nullptr; // Reference; null obj clears
    void (*resize)(void* field, size_t n) = nullptr;                      // List
    void* (*at)(void* field, size_t i) = nullptr;                         // List
    std::shared_ptr<void> (*detach)(void* field) = nullptr;               // List: moves the elements out
    std::vector<PersistentCall>* (*calls)(void* field) = nullptr;         // Event
};

// Customisation point: specialise for a type with its own reading (flag sets, events).
template <class T, class Enable = void>
struct FieldTypeFor;

namespace fielddetail {
std::string EnumName(std::type_index t);

template <class T>
void SetScalar(void* field, const FieldValue& v) {
    T& out = *static_cast<T*>(field);
    if constexpr (std::is_same_v<T, bool>) out = std::get<bool>(v);
    else if constexpr (std::is_enum_v<T>) out = static_cast<T>(std::get<int>(v));
    else if constexpr (std::is_integral_v<T>) out = static_cast<T>(std::get<int>(v));
    else if constexpr (std::is_floating_point_v<T>) out = static_cast<T>(std::get<float>(v));
    else if constexpr (std::is_same_v<T, std::string>) out = std::get<std::string>(v);
    else if constexpr (std::is_same_v<T, Color>) out = std::get<Color>(v);
    else if constexpr (std::is_same_v<T, glm::quat>) out = std::get<glm::quat>(v);
    else {
        const glm::vec4& src = std::get<glm::vec4>(v);
        for (glm::length_t i = 0; i < T::length(); ++i) out[i] = src[i];
    }
}

template <class T>
FieldType Scalar(FieldKind kind, std::string name) {
    FieldType t;
    t.kind = kind;
    t.name = std::move(name);
    t.cppType = typeid(T);
    t.set = &SetScalar<T>;
    return t;
}
} // namespace fielddetail

template <class T, class Enable>
struct FieldTypeFor {
    static const FieldType& Get() {
        static const FieldType type = Make();
        return type;
    }

private:
    static FieldType Make() {
        using namespace fielddetail;
        if constexpr (std::is_same_v<T, bool>) return Scalar<T>(FieldKind::Bool, "bool");
        else if constexpr (std::is_enum_v<T>) return Scalar<T>(FieldKind::Enum, EnumName(typeid(T)));
        else if constexpr (std::is_integral_v<T>) return Scalar<T>(FieldKind::Int, "int");
        else if constexpr (std::is_floating_point_v<T>) return Scalar<T>(FieldKind::Float, "float");
        else if constexpr (std::is_same_v<T, std::string>) return Scalar<T>(FieldKind::String, "string");
        else {
            FieldType t;
            t.kind = FieldKind::Record; // described by the registry's record of this type
            t.name = "record";
            t.cppType = typeid(T);
            return t;
        }
    }
};

template <glm::length_t L>
struct FieldTypeFor<glm::vec<L, float, glm::defaultp>> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            auto t = fielddetail::Scalar<glm::vec<L, float, glm::defaultp>>(FieldKind::Vector, "vector" + std::to_string(L));
            t.length = int(L);
            return t;
        }();
        return type;
    }
};

template <>
struct FieldTypeFor<Color> {
    static const FieldType& Get() {
        static const FieldType type = fielddetail::Scalar<Color>(FieldKind::Colour, "colour");
        return type;
    }
};

// Euler angles in degrees or a quaternion in data; a quaternion here.
template <>
struct FieldTypeFor<glm::quat> {
    static const FieldType& Get() {
        static const FieldType type = fielddetail::Scalar<glm::quat>(FieldKind::Rotation, "rotation");
        return type;
    }
};

// A path to an object of the same file; for a component type, that object's component.
template <class T>
struct FieldTypeFor<Ref<T>> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::Reference;
            t.name = "reference";
            t.cppType = typeid(T);
            if constexpr (std::is_same_v<T, GameObject>) t.refTarget = RefTarget::Object;
            else if constexpr (std::is_same_v<T, Transform>) t.refTarget = RefTarget::Transform;
            else t.refTarget = RefTarget::Component;
            t.bind = [](void* field, GameObject* obj, Component* comp) {
                Ref<T>& out = *static_cast<Ref<T>*>(field);
                if (!obj) out = nullptr;
                else if constexpr (std::is_same_v<T, GameObject>) out = obj;
                else if constexpr (std::is_same_v<T, Transform>) out = obj->transform();
                else out = static_cast<T*>(comp);
            };
            return t;
        }();
        return type;
    }
};

template <class T>
struct FieldTypeFor<std::vector<T>> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::List;
            t.element = &FieldTypeFor<T>::Get();
            t.name = "list of " + t.element->name;
            t.cppType = typeid(std::vector<T>);
            t.resize = [](void* field, size_t n) {
                auto& v = *static_cast<std::vector<T>*>(field);
                v.clear();
                v.resize(n); // sized once: deferred references keep element addresses
            };
            t.at = [](void* field, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(field))[i]; };
            t.detach = [](void* field) -> std::shared_ptr<void> {
                auto& v = *static_cast<std::vector<T>*>(field);
                if (v.empty()) return nullptr;
                return std::make_shared<std::vector<T>>(std::move(v));
            };
            return t;
        }();
        return type;
    }
};

// A set of enum flags read as one name or a list of names (or-ed together).
template <class E>
FieldType FlagsFieldType(std::string name) {
    auto t = fielddetail::Scalar<E>(FieldKind::Flags, std::move(name));
    return t;
}

} // namespace engine
