/*
 * Finds prefab files, checks them and turns them into object trees for the world. Lookups by name
 * or resource path end in FromFile, which keeps one Prefab per path string, and Build makes a
 * fresh tree from its YAML on each call. The cache owns the Prefabs, so references handed out here
 * die at ClearCache, which Project::Load and Project::Reset call.
 */
#include "engine/scene/Prefab.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<Prefab>>& Cache() {
    static std::map<std::string, std::unique_ptr<Prefab>> cache;
    return cache;
}
// Prefabs may nest; a file that contains itself would recurse forever.
std::vector<std::string> building;
} // namespace

Prefab::Prefab(YAML::Node node, std::string file, std::string name)
    : node_(std::move(node)), file_(std::move(file)), name_(std::move(name)) {}

const Prefab& Prefab::FromFile(const std::string& file) {
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return *it->second;
    YAML::Node doc = SceneBuilder::LoadYaml(file);
    std::string name = std::filesystem::path(file).stem().string();
    auto prefab = std::make_unique<Prefab>(doc, file, name);
    prefab->Build(); // refuses a bad file now rather than at its first use
    // The slot is made only after Build has succeeded, so a bad file leaves no null entry for the
    // next lookup to dereference.
    auto& stored = cache[file];
    stored = std::move(prefab);
    return *stored;
}

const Prefab& Prefab::Named(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos)
        throw DataError("prefab name '" + name + "' is not a plain name");
    return FromFile(Project::ContentRoot() + "/prefabs/" + name + ".yaml");
}

void Prefab::ClearCache() { Cache().clear(); }

std::unique_ptr<GameObject> Prefab::Build() const {
    // The file is looked for before it is pushed: with A and B open, meeting A again fails with "A
    // -> B -> A". With 17 files open the next one is refused even if it is new.
    if (std::find(building.begin(), building.end(), file_) != building.end() || building.size() > 16) {
        std::string chain;
        for (auto& f : building) chain += std::filesystem::path(f).stem().string() + " -> ";
        throw DataError(file_ + ":1: prefabs " + (building.size() > 16 ? "nest too deep" : "contain themselves") + ": " +
                        chain + name_);
    }
    building.push_back(file_);
    // Pops on exceptions too; a file left on the stack would make its next Build look like a
    // cycle.
    struct Guard {
        ~Guard() { building.pop_back(); }
    } guard;
    // A context of its own keeps this file's references apart from those of a file that nests it.
    LoadContext ctx(file_);
    auto obj = SceneBuilder::BuildObject(node_, ctx);
    SceneBuilder::ResolveRefs(ctx, {}, obj.get());
    return obj;
}

std::string Resources::PathOf(const std::string& path, const std::string& extension) {
    return Project::ContentRoot() + "/resources/" + path + extension;
}

const Prefab* Resources::Load(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) {
        Log::Error("Resources.Load: '" + path + "' is not a resource path");
        return nullptr;
    }
    std::string file = PathOf(path, ".yaml");
    // With an error code, a failed check counts as absent instead of throwing past the DataError
    // handler below.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Error("Resources.Load: no resource '" + path + "'");
        return nullptr;
    }
    try {
        return &Prefab::FromFile(file);
    } catch (const DataError& e) {
        Log::Error(std::string("Resources.Load: ") + e.what());
        return nullptr;
    }
}

// ---- instantiation: build the tree, then the world adopts it ----

namespace {
// A prefab that fails to build is reported and yields nothing.
std::unique_ptr<GameObject> BuildOrReport(const Prefab& prefab) {
    try {
        return prefab.Build();
    } catch (const DataError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}
} // namespace

// After a failed build Adopt receives a null tree, with the error already logged.
GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) { return Adopt(BuildOrReport(prefab), parent); }

GameObject* World::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    return Adopt(BuildOrReport(prefab), position, rotation, parent);
}

} // namespace engine
