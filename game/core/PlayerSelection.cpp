/*
 * Drives the cat selection on top of CharacterSelection, with a one-time showcase in front of it.
 * ShowCats and NextCat call each other through a delayed call until the model list runs out, and
 * then StartSelection takes over. Closing the screen breaks that chain.
 */
#include "game/core/PlayerSelection.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/PrefKeys.h"

namespace game {

const char* PlayerSelection::Key() const { return keys::PlayerCat; }

// A material appears once for each of its textures, so one cat can change several maps of the same
// material.
std::vector<TextureSlot> PlayerSelection::TextureSlots() const {
    return {{CatMat, engine::Material::kMainTex},
            {CatMatOutdoor, engine::Material::kMainTex},
            {CatMatOutdoor, "_EmissionMap"},
            {CatMatCustom, engine::Material::kMainTex},
            {CatMatCustom, "_EmissionMap"},
            {CatMatCustom, "_DetailedMap"}};
}

void PlayerSelection::Opened() {
    if (engine::Prefs::GetInt(keys::FirstSelection, 0) == 1) {
        StartSelection();
        return;
    }
    // Stored before the showcase begins, so one that is cut short isn't played again at the next
    // opening.
    engine::Prefs::SetInt(keys::FirstSelection, 1);
    ShowCats();
}

void PlayerSelection::Closed() {
    // A showcase cut short by closing must not run on behind the closed screen.
    if (IsInvoking("NextCat")) {
        CancelInvoke("NextCat");
        ShowAt(CatModels, curCat, false);
        ShowAt(allParticles, curCat, false);
    }
}

void PlayerSelection::ShowCats() {
    ShowAt(CatModels, curCat, true);
    ShowAt(allParticles, curCat, true);
    Invoke("NextCat", 0.7f);
}

// With three models and curCat at 0, cats 0, 1 and 2 get 0.7 s each; the third call raises curCat
// to 3, which equals the list size, and the selection starts after about 2.1 s.
void PlayerSelection::NextCat() {
    ShowAt(CatModels, curCat, false);
    ShowAt(allParticles, curCat, false);
    ++curCat;
    if (curCat < static_cast<int>(CatModels.size())) ShowCats();
    else StartSelection();
}

void PlayerSelection::SelectBtn() {
    if (Ads_Manager::instance) Ads_Manager::instance->ThirdMenuAd();
    CharacterSelection::SelectBtn();
}

void PlayerSelection::Register(engine::TypeRegistry& r) {
    auto b = r.Add<PlayerSelection>("PlayerSelection");
    // Delayed calls go by text, so the "NextCat" registered here must match the name given to
    // Invoke, IsInvoking and CancelInvoke.
    RegisterCommon(b)
        .Field("CatMat", &PlayerSelection::CatMat)
        .Field("CatMatOutdoor", &PlayerSelection::CatMatOutdoor)
        .Field("CatMatCustom", &PlayerSelection::CatMatCustom)
        .Field("CatModels", &PlayerSelection::CatModels)
        .Field("curCat", &PlayerSelection::curCat)
        .Method("ShowCats", &PlayerSelection::ShowCats)
        .Method("NextCat", &PlayerSelection::NextCat);
}

} // namespace game
