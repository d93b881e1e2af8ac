#pragma once
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

class Scene;

// Turns scene and prefab files into loose object trees. Nothing is woken here:
// a file with any error is refused whole, before a single object goes live.
class SceneBuilder {
public:
    // Logs the error and returns nullptr for a bad file.
    static std::unique_ptr<Scene> LoadFile(const std::string& path);
    // Throws DataError ("file:line: what").
    static std::unique_ptr<Scene> Parse(const std::string& path);
    static std::unique_ptr<Scene> ParseText(const std::string& text, const std::string& fileLabel);

    // One object description; references are left in ctx for the caller to resolve.
    static std::unique_ptr<GameObject> BuildObject(const YAML::Node& node, LoadContext& ctx);
    // Resolves ctx's references against `scope` (roots) or below `base` when given.
    static void ResolveRefs(LoadContext& ctx, const std::vector<GameObject*>& scope, GameObject* base);
    static YAML::Node LoadYaml(const std::string& path); // throws DataError
    static void ReadComponentFields(Component& c, const TypeInfo& type, const YAML::Node& node, LoadContext& ctx,
                                    bool skipType);
    // Wiring of loose trees, before any world owns them.
    static void AttachChild(GameObject& parent, std::unique_ptr<GameObject> child);
    static void GiveRoots(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots);
};

} // namespace engine
