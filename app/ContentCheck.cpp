#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// *.yaml below dir (none when it is absent), in a fixed order.
std::vector<std::string> YamlFilesUnder(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return out;
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (it->path().extension() == ".yaml" && !it->is_directory(fe)) out.push_back(it->path().string());
    }
    if (ec) throw engine::DataError(dir + ":0: cannot list the folder: " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

void CheckNavigation(const engine::Scene& scene) {
    engine::NavGeometry g;
    for (auto& root : scene.Roots()) engine::NavMeshSource::CollectFrom(*root, g);
    if (std::string why = g.TooLarge(); !why.empty())
        throw engine::DataError(scene.path + ":0: navigation: " + why);
    bool walkable = std::find(g.walkable.begin(), g.walkable.end(), 1) != g.walkable.end();
    if (!walkable) return;
    // Agents of a scene whose bake fails would stand still for ever.
    auto settings = engine::NavMeshBuildSettings::FromSceneSettings(engine::SceneSettings(scene), scene.path);
    if (!engine::NavMeshData::Build(g, settings))
        throw engine::DataError(scene.path + ":0: navigation: the walkable static geometry gives no navigation mesh");
}

} // namespace

void CheckContent(const std::string& root) {
    for (auto& file : YamlFilesUnder(root + "/prefabs")) engine::Prefab::FromFile(file);
    for (auto& file : YamlFilesUnder(root + "/resources")) engine::Prefab::FromFile(file);
    for (auto& file : YamlFilesUnder(root + "/animators"))
        engine::AnimatorController::ParseFile(file, fs::path(file).stem().string());
    std::error_code ec;
    if (fs::exists(root + "/audio.yaml", ec)) engine::AudioClip::LoadCatalog(root + "/audio.yaml");
    if (fs::exists(root + "/materials.yaml", ec)) engine::Material::LoadCatalog(root + "/materials.yaml");
    for (int i = 0; i < engine::Project::SceneCount(); ++i) {
        auto scene = engine::SceneBuilder::Parse(engine::Project::ScenePath(i));
        CheckNavigation(*scene);
    }
    // Parsed prefabs are large (some 13 MB for all of them); the game parses again only the ones it uses.
    engine::Prefab::ClearCache();
}

} // namespace app
