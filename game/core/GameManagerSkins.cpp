#include "engine/render/Material.h"
#include "game/core/GameManager.h"
#include "game/core/ShowOnly.h"

// The menu's skin changer: pick a skin, then put it on the cat material. Nothing is stored.
namespace game {

void GameManager::SelectSkin(int i) {
    ShowOnly(SkinsFlare, i);
    SelectedTex = i;
    SetShown(changeskinBtn, true);
}

void GameManager::ChangeSkin() {
    if (SelectedTex < 0 || SelectedTex >= static_cast<int>(CatTex.size())) return;
    engine::Texture* t = engine::Texture::Find(CatTex[size_t(SelectedTex)]);
    engine::Material* m = engine::Material::Find(catMat);
    if (!t || !m) return;
    m->SetMainTexture(t);
    m->SetTexture("_EmissionMap", t);
}

} // namespace game
