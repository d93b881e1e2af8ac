/*
 * Keeps the project-wide tables: content root, layer names, tags, raw settings and the build list
 * of scenes. They live in one static ProjectState, which Load replaces in one step and the other
 * methods read or change in place. Layer and tag calls fill in the built-in names first when they
 * find the tables empty. A scene's build index is its place in two lists that run in step, one of
 * paths and one of names.
 */
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {
namespace {
struct ProjectState {
    std::string root = ".";
    std::array<std::string, 32> layers;
    std::set<std::string> tags;
    YAML::Node settings;
    std::vector<std::string> scenePaths;
    std::vector<std::string> sceneNames;
};

ProjectState& State() {
    static ProjectState s;
    return s;
}

// Leaves `root` alone, so Reset keeps the content folder. Layers without a name stay as empty
// strings.
void BuiltIns(ProjectState& s) {
    s.layers = {};
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    s.tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    s.settings = YAML::Node();
    s.scenePaths.clear();
    s.sceneNames.clear();
}
bool KeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The scene's `name:` read from the head of the file, as the files we write put it: comment
// and blank lines, then `name: Plain words` at the left margin, then the next top-level key.
// Anything else (quotes, a multi-line value, a later key, markers) gives nothing and the
// caller parses the whole file, so the answer is always what yaml-cpp would read.
std::optional<std::string> ScanSceneName(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // At the end of the file getline fails, so the test of `in` below covers an unopened file as
    // well as one with nothing but comments.
    while (std::getline(in, line) && (line.empty() || line == "\r" || line[0] == '#')) {}
    if (!in || line.rfind("name: ", 0) != 0) return std::nullopt;
    std::string value = line.substr(6);
    // "Level 1 # intro" becomes "Level 1": in YAML a '#' opens a comment only after white space,
    // and trailing blanks are not part of a plain value.
    if (size_t hash = value.find(" #"); hash != std::string::npos) value.resize(hash);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
    if (value.empty() || !KeyChar(value[0]) || value == "null" || value == "Null" || value == "NULL") return std::nullopt;
    for (char c : value)
        if (!KeyChar(c) && c != ' ' && c != '-' && c != '.') return std::nullopt;
    std::string next;
    // An indented next line would continue the value, so "Level" followed by "  One" has to go to
    // the full parser. A name on the last line goes there too.
    if (!std::getline(in, next) || next.empty() || !KeyChar(next[0])) return std::nullopt;
    size_t colon = 0;
    while (colon < next.size() && KeyChar(next[colon])) ++colon;
    // When the key runs to the end of the line, `colon` equals next.size(); compare then sees an
    // empty string and reports a mismatch, not an exception.
    if (next.compare(colon, 1, ":") != 0 || (colon + 1 < next.size() && next[colon + 1] != ' ' && next[colon + 1] != '\r'))
        return std::nullopt;
    return value;
}

} // namespace

void Project::Reset() {
    BuiltIns(State());
    Prefab::ClearCache();
}

void Project::Load(const std::string& contentRoot) {
    // Everything is gathered in `next`, so a DataError halfway leaves the former state and the
    // prefab cache as they were.
    ProjectState next;
    BuiltIns(next);
    next.root = contentRoot;
    std::string projectFile = contentRoot + "/project.yaml";
    if (std::filesystem::exists(projectFile)) {
        YAML::Node doc = SceneBuilder::LoadYaml(projectFile);
        LoadContext ctx(projectFile);
        next.settings = doc;
        if (auto tags = doc["tags"]) {
            if (!tags.IsSequence()) ctx.Fail(tags, "tags must be a list");
            for (auto t : tags) next.tags.insert(codec::ReadString(t, ctx));
        }
        if (auto layers = doc["layers"]) {
            if (!layers.IsMap()) ctx.Fail(layers, "layers must map numbers to names");
            // Entries overwrite by number: `0: Ground` replaces "Default", while layers not listed
            // keep their built-in name or stay empty.
            for (auto kv : layers) {
                int i = codec::ReadInt(kv.first, ctx);
                if (i < 0 || i > 31) ctx.Fail(kv.first, "layer numbers run from 0 to 31");
                next.layers[size_t(i)] = codec::ReadString(kv.second, ctx);
            }
        }
    }
    std::string buildFile = contentRoot + "/build.yaml";
    if (std::filesystem::exists(buildFile)) {
        YAML::Node doc = SceneBuilder::LoadYaml(buildFile);
        LoadContext ctx(buildFile);
        auto scenes = doc["scenes"];
        if (!scenes || !scenes.IsSequence()) ctx.Fail(doc, "build.yaml needs a list 'scenes'");
        for (auto s : scenes) {
            std::string rel = codec::ReadString(s, ctx);
            std::string path = contentRoot + "/scenes/" + rel;
            std::error_code ec; // a name too long or a symlink loop is an error here, not an exception
            if (!std::filesystem::exists(path, ec))
                ctx.Fail(s, "no scene file '" + rel + "'" + (ec ? " (" + ec.message() + ")" : std::string()));
            std::optional<std::string> name = ScanSceneName(path);
            if (!name) {
                YAML::Node sceneDoc = SceneBuilder::LoadYaml(path);
                // A scene without a name is listed under its file name, "caves/Intro.yaml" as
                // "Intro".
                name = sceneDoc["name"] ? sceneDoc["name"].Scalar() : std::filesystem::path(rel).stem().string();
            }
            next.scenePaths.push_back(path);
            next.sceneNames.push_back(*name);
        }
    }
    State() = std::move(next);
    // Cached prefabs were checked against the former tags, layers and root, so they must go once
    // the new state is in place.
    Prefab::ClearCache();
}

const std::string& Project::ContentRoot() { return State().root; }

// An empty name matches nothing, since unnamed layers hold empty strings. If two layers share a
// name, the lowest number wins.
int Project::NameToLayer(const std::string& name) {
    auto& l = State().layers;
    if (l[0].empty()) BuiltIns(State());
    for (size_t i = 0; i < l.size(); ++i)
        if (!name.empty() && l[i] == name) return int(i);
    return -1;
}

// An empty result can mean a number out of range or a layer without a name.
std::string Project::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    if (State().layers[0].empty()) BuiltIns(State());
    return State().layers[size_t(layer)];
}

bool Project::IsTag(const std::string& tag) {
    if (State().tags.empty()) BuiltIns(State());
    return State().tags.count(tag) > 0;
}

void Project::AddTag(const std::string& tag) {
    if (State().tags.empty()) BuiltIns(State());
    State().tags.insert(tag);
}

void Project::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer > 31) return;
    if (State().layers[0].empty()) BuiltIns(State());
    State().layers[size_t(layer)] = name;
}

const YAML::Node& Project::Settings() { return State().settings; }

int Project::SceneCount() { return int(State().scenePaths.size()); }

std::string Project::ScenePath(int index) {
    auto& p = State().scenePaths;
    return index >= 0 && size_t(index) < p.size() ? p[size_t(index)] : std::string();
}

// Names may repeat in the build list; the first match wins, and the later ones are reached by
// index.
int Project::SceneIndexByName(const std::string& name) {
    auto& n = State().sceneNames;
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    return -1;
}

std::string Project::SceneNameAt(int index) {
    auto& n = State().sceneNames;
    return index >= 0 && size_t(index) < n.size() ? n[size_t(index)] : std::string();
}

// "Default" and "UI" with the built-in layers give 1 << 0 | 1 << 5 = 33. An unknown name adds no
// bit and is not reported.
int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int l = Project::NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void SceneManager::LoadScene(int buildIndex) { World::Require().LoadScene(buildIndex); }
void SceneManager::LoadScene(const std::string& name) { World::Require().LoadScene(name); }
Scene* SceneManager::GetActiveScene() { return World::Current() ? World::Current()->ActiveScene() : nullptr; }

} // namespace engine
