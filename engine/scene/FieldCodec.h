#pragma once
// Reading typed fields from scene data (YAML): the codec for the field types
// that core's reflection describes.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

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

namespace codec {
int ReadInt(const YAML::Node& n, LoadContext& ctx);
float ReadFloat(const YAML::Node& n, LoadContext& ctx);
bool ReadBool(const YAML::Node& n, LoadContext& ctx);
std::string ReadString(const YAML::Node& n, LoadContext& ctx);
int ReadEnum(std::type_index t, const YAML::Node& n, LoadContext& ctx);
std::vector<float> ReadFloats(const YAML::Node& n, LoadContext& ctx, size_t minCount, size_t maxCount);
glm::quat EulerDegrees(const glm::vec3& e);
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
Color ReadColor(const YAML::Node& n, LoadContext& ctx);
// Resolves a component of type `t` on `obj`, failing at `at` when absent.
Component* RequireComponent(GameObject& obj, std::type_index t, const YAML::Node& at, LoadContext& ctx);

// Reads `n` into the value at `field`, of type `type`. References resolve later (DeferRef).
void ReadValue(const FieldType& type, void* field, const YAML::Node& n, LoadContext& ctx);
// Reads `n` into a registered field of `obj` (a Component* for component types).
void ReadField(const FieldInfo& f, void* obj, const YAML::Node& n, LoadContext& ctx);
} // namespace codec

// Reads one value of a C++ type as scene data holds it.
template <class T>
struct FieldCodec {
    static std::string Name() { return FieldTypeName(FieldTypeFor<T>::Get()); }
    static void Read(T& out, const YAML::Node& n, LoadContext& ctx) { codec::ReadValue(FieldTypeFor<T>::Get(), &out, n, ctx); }
};

} // namespace engine
