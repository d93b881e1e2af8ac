/*
 * Plugs the granny rows into the selection flow of CharacterSelection by supplying their stored
 * key, model list and one texture slot. The coin display brackets that flow: it is shown before
 * the base opens and hidden after the base has closed.
 */
#include "game/core/GrannySelection.h"

#include "engine/render/Material.h"
#include "game/core/PrefKeys.h"

namespace game {

const char* GrannySelection::Key() const { return keys::PlayerGranny; }

std::vector<TextureSlot> GrannySelection::TextureSlots() const { return {{GrannyMat, engine::Material::kMainTex}}; }

void GrannySelection::OnEnable() {
    Show(coinsHolder, true);
    CharacterSelection::OnEnable();
}

void GrannySelection::OnDisable() {
    CharacterSelection::OnDisable();
    Show(coinsHolder, false);
}

void GrannySelection::Register(engine::TypeRegistry& r) {
    auto b = r.Add<GrannySelection>("GrannySelection");
    RegisterCommon(b)
        .Field("coinsHolder", &GrannySelection::coinsHolder)
        .Field("GrannyMat", &GrannySelection::GrannyMat)
        .Field("GrannyModels", &GrannySelection::GrannyModels);
}

} // namespace game
