/*
 * Keeps one shared Texture and one shared Material per name, created when first asked for.
 * Material::Find makes sure the catalogue is loaded, then gives a new material the colour and main
 * texture declared for it. Later changes through the setters are seen by everyone holding that
 * material. The store owns all these objects and hands out plain pointers.
 */
#include "engine/render/Material.h"
#include "engine/scene/ContentFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {
namespace {

// An absent colour differs from a declared white: without one, no colour is set at all. An empty
// mainTexture means none.
struct Declared {
    std::optional<Color> color;
    std::string mainTexture;
};

// The unique_ptr values keep each object at a fixed address while the maps grow.
struct Store {
    std::map<std::string, std::unique_ptr<Texture>> textures;
    std::map<std::string, std::unique_ptr<Material>> materials;
    std::map<std::string, Declared> declared;
    ContentFile file{"materials.yaml", "materials"};
};

Store& S() {
    static Store s;
    return s;
}

void EnsureCatalog() {
    S().file.EnsureLoaded([](const std::string& path) { Material::LoadCatalog(path); });
}

} // namespace

// The texture "rock" looks for textures/rock.png under the content root. imagePath_ is left unset
// when there is no root or no such file; the error code keeps a failed check from throwing.
Texture::Texture(std::string name) : name_(std::move(name)) {
    const std::string& root = Project::ContentRoot();
    if (!root.empty()) {
        std::string p = root + "/textures/" + name_ + ".png";
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) imagePath_ = p;
    }
}

// A name without an image still gets a Texture; null is returned for an empty name alone.
Texture* Texture::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& t = S().textures[name];
    if (!t) t = std::make_unique<Texture>(name);
    return t.get();
}

Material::Material(std::string name) : name_(std::move(name)) {}

// A refused colour leaves the old value and version_ in place. Accepted calls raise version_ even
// if the colour is the same.
void Material::SetColor(const std::string& property, const Color& c) {
    if (!IsFinite(c.r) || !IsFinite(c.g) || !IsFinite(c.b) || !IsFinite(c.a)) {
        Log::Warning("material " + name_ + ": ignored a non-finite colour for " + property);
        return;
    }
    colors_[property] = c;
    ++version_;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::white;
}

// Null removes the entry, and version_ rises in either case.
void Material::SetTexture(const std::string& property, Texture* t) {
    if (t) textures_[property] = t;
    else textures_.erase(property);
    ++version_;
}

Texture* Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second : nullptr;
}

void Material::SetFloat(const std::string& property, float v) {
    if (!IsFinite(v)) {
        Log::Warning("material " + name_ + ": ignored a non-finite value for " + property);
        return;
    }
    floats_[property] = v;
    ++version_;
}

// An unset property reads 0, the same as one set to 0.
float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : 0.0f;
}

// Declared values are applied once, at creation, so loading a catalogue later does not alter a
// material that already exists. An undeclared name gives a plain material, not null.
Material* Material::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    EnsureCatalog();
    Store& s = S();
    auto& m = s.materials[name];
    if (!m) {
        m = std::make_unique<Material>(name);
        if (auto it = s.declared.find(name); it != s.declared.end()) {
            if (it->second.color) m->SetColor(*it->second.color);
            if (!it->second.mainTexture.empty()) m->SetMainTexture(Texture::Find(it->second.mainTexture));
        }
    }
    return m.get();
}

void Material::LoadCatalog(const std::string& path) {
    YAML::Node doc = SceneBuilder::LoadYaml(path);
    LoadContext ctx(path);
    auto list = doc["materials"];
    if (!list || !list.IsSequence()) ctx.Fail(doc, "materials.yaml needs a list 'materials'");
    // Entries gather here first, so a file that fails halfway leaves the declarations unchanged.
    // The checks rely on Fail not returning.
    std::map<std::string, Declared> read;
    for (auto n : list) {
        if (!n.IsMap()) ctx.Fail(n, "a material is a map {name, color, mainTexture}");
        auto nameN = n["name"];
        if (!nameN) ctx.Fail(n, "a material needs a name");
        std::string name = codec::ReadString(nameN, ctx);
        if (name.empty()) ctx.Fail(nameN, "a material needs a name");
        if (read.count(name)) ctx.Fail(nameN, "material '" + name + "' is declared twice");
        Declared d;
        if (auto c = n["color"]) {
            Color col;
            // Three channels are enough: [0.2, 0.4, 0.6] gets alpha 1.
            FieldCodec<Color>::Read(col, c, ctx);
            d.color = col;
        }
        if (auto t = n["mainTexture"]) d.mainTexture = codec::ReadString(t, ctx);
        read[name] = d;
    }
    // Merges into what is there: a repeated name from an earlier load is replaced, and other names
    // stay.
    for (auto& [name, d] : read) S().declared[name] = d;
}

// Destroys every Material, so pointers from Find must not be used afterwards. Textures are kept
// and their pointers stay valid.
void Material::ResetAll() {
    Store& s = S();
    s.materials.clear();
    s.declared.clear();
    s.file.Forget();
}

} // namespace engine
