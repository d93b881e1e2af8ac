#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Surface settings shared by every renderer naming it; lives for the whole run,
// so what the menu writes into it is what the next scene draws.
class Material {
public:
    explicit Material(std::string name);
    const std::string& name() const { return name_; }

    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kColor = "_Color";

    // Main colour ("_Color").
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& c) { SetColor(kColor, c); }
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const; // white when unset
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }

    Texture* mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(Texture* t) { SetTexture(kMainTex, t); }
    // nullptr clears the slot.
    void SetTexture(const std::string& property, Texture* t);
    Texture* GetTexture(const std::string& property) const;
    const std::map<std::string, Texture*>& Textures() const { return textures_; }

    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property) const; // 0 when unset

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
    const std::set<std::string>& Keywords() const { return keywords_; }

    // Bumped on every change, so the player knows when to re-upload.
    uint64_t Version() const { return version_; }

    // The shared material of that name, created on first use from <content>/materials.yaml
    // when declared there; nullptr for an empty name.
    static Material* Find(const std::string& name);
    // Reads declarations {materials: [{name, color, mainTexture}]}; throws DataError and
    // changes nothing on a bad file. Declarations apply to materials not created yet.
    static void LoadCatalog(const std::string& path);
    // Forgets every material and declaration (tests).
    static void ResetAll();

private:
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Texture*> textures_;
    std::map<std::string, float> floats_;
    std::set<std::string> keywords_;
    uint64_t version_ = 0;
};

} // namespace engine
