#include "app/ContentCheck.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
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

// The scene's bake when it has walkable static geometry (the cache may answer at once).
std::optional<engine::NavMeshData::Found> FindNavigation(const engine::Scene& scene) {
    engine::NavGeometry g;
    for (auto& root : scene.Roots()) engine::NavMeshSource::CollectFrom(*root, g);
    if (std::string why = g.TooLarge(); !why.empty())
        throw engine::DataError(scene.path + ":0: navigation: " + why);
    bool walkable = std::find(g.walkable.begin(), g.walkable.end(), 1) != g.walkable.end();
    if (!walkable) return std::nullopt;
    auto settings = engine::NavMeshBuildSettings::FromSceneSettings(engine::SceneSettings(scene), scene.path);
    return engine::NavMeshData::Find(g, settings);
}

// Bumped whenever the check learns a new rule, so content passed by an older one is checked again.
constexpr char kStampHeader[] = "catgame content check 1";

// The stamp's hash, or nothing when absent; a damaged stamp is reported and not trusted.
std::optional<uint64_t> ReadStamp(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::string text;
    bool read = engine::ReadWholeFile(path, text);
    std::string header = std::string(kStampHeader) + "\n";
    const size_t digits = 16;
    bool ok = read && text.size() == header.size() + digits + 1 && text.compare(0, header.size(), header) == 0 &&
              text.back() == '\n' &&
              text.find_first_not_of("0123456789abcdef", header.size()) == header.size() + digits;
    if (!ok) {
        engine::Log::Warning(path + ": the content check stamp is damaged; checking the content again");
        return std::nullopt;
    }
    return std::stoull(text.substr(header.size(), digits), nullptr, 16);
}

bool WriteStamp(const std::string& path, uint64_t hash) {
    char line[40];
    std::snprintf(line, sizeof(line), "%016llx\n", static_cast<unsigned long long>(hash));
    std::string why = engine::ReplaceFile(path, std::string(kStampHeader) + "\n" + line);
    if (!why.empty())
        engine::Log::Warning(path + ": cannot write the content check stamp (" + why + "); the next start checks again");
    return why.empty();
}

} // namespace

std::optional<uint64_t> ContentHash(const std::string& root, const std::string& exe) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (it->is_regular_file(fe)) files.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) return std::nullopt;
    std::sort(files.begin(), files.end());
    uint64_t h = engine::Fnv1a(engine::kFnvOffset, kStampHeader, sizeof(kStampHeader));
    // The game's own build too (its size and time): a rebuilt check may refuse what an older one passed.
    std::error_code xe;
    uint64_t build[2] = {uint64_t(fs::file_size(exe, xe)), 0};
    if (!xe) build[1] = uint64_t(fs::last_write_time(exe, xe).time_since_epoch().count());
    if (!xe) h = engine::Fnv1a(h, build, sizeof(build));
    std::string bytes;
    for (auto& rel : files) {
        if (!engine::ReadWholeFile((fs::path(root) / rel).string(), bytes)) return std::nullopt;
        uint64_t size = bytes.size();
        h = engine::Fnv1a(h, rel.c_str(), rel.size() + 1); // with its terminator: names cannot run into bytes
        h = engine::Fnv1a(h, &size, sizeof(size));
        h = engine::Fnv1a(h, bytes.data(), bytes.size());
    }
    return h;
}

void CheckContentUnlessStamped(const std::string& root, const std::string& stampFile, const std::string& buildStamp) {
    // Content that cannot be hashed whole is checked every time.
    std::optional<uint64_t> hash = ContentHash(root);
    if (hash && ReadStamp(stampFile) == hash) return;
    if (hash && !buildStamp.empty() && ReadStamp(buildStamp) == hash) return;
    CheckContent(root);
    if (hash) WriteStamp(stampFile, *hash);
}

bool CheckContentAndStamp(const std::string& root, const std::string& stampFile) {
    std::optional<uint64_t> hash = ContentHash(root);
    CheckContent(root);
    if (!hash) {
        engine::Log::Warning(root + ": the content folder cannot be read whole, so it gets no stamp");
        return false;
    }
    return WriteStamp(stampFile, *hash);
}

void CheckContent(const std::string& root) {
    for (auto& file : YamlFilesUnder(root + "/prefabs")) engine::Prefab::FromFile(file);
    for (auto& file : YamlFilesUnder(root + "/resources")) engine::Prefab::FromFile(file);
    for (auto& file : YamlFilesUnder(root + "/animators"))
        engine::AnimatorController::ParseFile(file, fs::path(file).stem().string());
    std::error_code ec;
    if (fs::exists(root + "/audio.yaml", ec)) engine::AudioClip::LoadCatalog(root + "/audio.yaml");
    if (fs::exists(root + "/materials.yaml", ec)) engine::Material::LoadCatalog(root + "/materials.yaml");
    // The levels' bakes, the slow part, run side by side while the scenes are read; each works
    // on its own copy of its input and is kept in the cache here, on this thread.
    struct Bake {
        std::string scene;
        std::unique_ptr<engine::NavMeshData> mesh;
        std::future<std::unique_ptr<engine::PendingNavBake>> running;
    };
    std::vector<Bake> bakes;
    for (int i = 0; i < engine::Project::SceneCount(); ++i) {
        auto scene = engine::SceneBuilder::Parse(engine::Project::ScenePath(i));
        auto found = FindNavigation(*scene);
        if (!found) continue;
        Bake b{scene->path, std::move(found->mesh), {}};
        if (found->bake) b.running = engine::PendingNavBake::RunAway(std::move(found->bake));
        bakes.push_back(std::move(b));
    }
    for (auto& b : bakes) {
        if (b.running.valid()) b.mesh = b.running.get()->Finish();
        // Agents of a scene whose bake fails would stand still for ever.
        if (!b.mesh) throw engine::DataError(b.scene + ":0: navigation: the walkable static geometry gives no navigation mesh");
    }
    // Parsed prefabs are large (some 13 MB for all of them); the game parses again only the ones it uses.
    engine::Prefab::ClearCache();
}

} // namespace app
