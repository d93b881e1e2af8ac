#pragma once
// Reading typed fields from scene data. Included by Reflection.h.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <yaml-cpp/yaml.h>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class TypeRegistry;
struct RecordInfo;

// Where we are while reading one file: for errors and for references that
// resolve once every object of the file exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    [[noreturn]] void Fail(const YAML::Node& at, const std::string& what) const;
    [[noreturn]] void Fail(const YAML::Mark& at, const std::string& what) const;
    std::string Where(const YAML::Node& at) const;

    // Resolves `path` after the objects exist; `bind` gets the object (or fails).
    using Binder = std::function<void(GameObject& target, const YAML::Node& at, LoadContext& ctx)>;
    void DeferRef(const YAML::Node& at, std::string path, Binder bind);

    struct Deferred {
        YAML::Node at;
        std::string path;
        Binder bind;
    };
    std::vector<Deferred>& DeferredRefs() { return deferred_; }
    // Keeps storage alive for as long as this file is read.
    void Keep(std::shared_ptr<void> storage) { kept_.push_back(std::move(storage)); }

private:
    std::string file_;
    std::vector<Deferred> deferred_;
    std::vector<std::shared_ptr<void>> kept_;
};

// Helpers used by the codecs (defined in Reflection.cpp).
namespace codec {
int ReadInt(const YAML::Node& n, LoadContext& ctx);
float ReadFloat(const YAML::Node& n, LoadContext& ctx);
bool ReadBool(const YAML::Node& n, LoadContext& ctx);
std::string ReadString(const YAML::Node& n, LoadContext& ctx);
int ReadEnum(std::type_index t, const YAML::Node& n, LoadContext& ctx);
std::string EnumName(std::type_index t);
const RecordInfo* Record(std::type_index t);
void ReadRecord(const RecordInfo& rec, void* obj, const YAML::Node& n, LoadContext& ctx);
std::vector<float> ReadFloats(const YAML::Node& n, LoadContext& ctx, size_t minCount, size_t maxCount);
glm::quat EulerDegrees(const glm::vec3& e);
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
Color ReadColor(const YAML::Node& n, LoadContext& ctx);
// Resolves a component of `typeName` on `obj`, failing at `at` when absent.
Component* RequireComponent(GameObject& obj, std::type_index t, const YAML::Node& at, LoadContext& ctx);
} // namespace codec

template <class T, class Enable = void>
struct FieldCodec {
    static std::string Name() {
        if constexpr (std::is_same_v<T, int>) return "int";
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return "float";
        else if constexpr (std::is_same_v<T, bool>) return "bool";
        else if constexpr (std::is_same_v<T, std::string>) return "string";
        else if constexpr (std::is_enum_v<T>) return codec::EnumName(typeid(T));
        else return "record";
    }
    static void Read(T& out, const YAML::Node& n, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) out = codec::ReadBool(n, ctx);
        else if constexpr (std::is_integral_v<T>) out = static_cast<T>(codec::ReadInt(n, ctx));
        else if constexpr (std::is_floating_point_v<T>) out = static_cast<T>(codec::ReadFloat(n, ctx));
        else if constexpr (std::is_same_v<T, std::string>) out = codec::ReadString(n, ctx);
        else if constexpr (std::is_enum_v<T>) out = static_cast<T>(codec::ReadEnum(typeid(T), n, ctx));
        else {
            const RecordInfo* rec = codec::Record(typeid(T));
            if (!rec) ctx.Fail(n, std::string("field type is not registered for scene data: ") + typeid(T).name());
            codec::ReadRecord(*rec, &out, n, ctx);
        }
    }
};

template <glm::length_t L>
struct FieldCodec<glm::vec<L, float, glm::defaultp>> {
    static std::string Name() { return "vector" + std::to_string(L); }
    static void Read(glm::vec<L, float, glm::defaultp>& out, const YAML::Node& n, LoadContext& ctx) {
        auto v = codec::ReadFloats(n, ctx, L, L);
        for (glm::length_t i = 0; i < L; ++i) out[i] = v[i];
    }
};

template <>
struct FieldCodec<Color> {
    static std::string Name() { return "colour"; }
    static void Read(Color& out, const YAML::Node& n, LoadContext& ctx) { out = codec::ReadColor(n, ctx); }
};

// Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static std::string Name() { return "rotation"; }
    static void Read(glm::quat& out, const YAML::Node& n, LoadContext& ctx) {
        auto v = codec::ReadFloats(n, ctx, 3, 4);
        if (v.size() == 3) out = codec::EulerDegrees({v[0], v[1], v[2]});
        else out = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
    }
};

// A path to an object of the same file; for a component type, that object's component.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Name() { return "reference"; }
    static void Read(Ref<T>& out, const YAML::Node& n, LoadContext& ctx) {
        if (n.IsNull()) {
            out = nullptr;
            return;
        }
        std::string path = codec::ReadString(n, ctx);
        ctx.DeferRef(n, path, [&out](GameObject& target, const YAML::Node& at, LoadContext& c) {
            if constexpr (std::is_same_v<T, GameObject>) out = &target;
            else if constexpr (std::is_same_v<T, Transform>) out = target.transform();
            else out = static_cast<T*>(codec::RequireComponent(target, typeid(T), at, c));
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
    static void Read(std::vector<T>& out, const YAML::Node& n, LoadContext& ctx) {
        if (!n.IsSequence()) ctx.Fail(n, "expected a list of " + FieldCodec<T>::Name());
        // A second read of the same list (an override) must not free elements that
        // references deferred by the first read still point into: park them until the file is done.
        if (!out.empty()) ctx.Keep(std::make_shared<std::vector<T>>(std::move(out)));
        out = std::vector<T>(n.size()); // sized once: deferred references keep element addresses
        for (size_t i = 0; i < n.size(); ++i) FieldCodec<T>::Read(out[i], n[i], ctx);
    }
};

} // namespace engine
