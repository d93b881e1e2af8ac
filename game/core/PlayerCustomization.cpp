/*
 * Keeps a static reference to the accessory holder enabled last, through which shop buttons reach
 * the models and the lock, select and no-money objects. Disabling a holder leaves the reference in
 * place; only its destruction clears it.
 */
#include "game/core/PlayerCustomization.h"

#include "engine/core/Reflection.h"

namespace game {

engine::Ref<PlayerCustomization> PlayerCustomization::instance;

void PlayerCustomization::OnEnable() { instance = this; }

// When a second holder has been enabled since, the reference is already its own, and destroying
// the older one must not clear it.
void PlayerCustomization::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void PlayerCustomization::Register(engine::TypeRegistry& r) {
    r.Add<PlayerCustomization>("PlayerCustomization")
        .Field("lockedSprite", &PlayerCustomization::lockedSprite)
        .Field("selectButton", &PlayerCustomization::selectButton)
        .Field("noMoneyImage", &PlayerCustomization::noMoneyImage)
        .Field("hats", &PlayerCustomization::hats)
        .Field("collars", &PlayerCustomization::collars)
        .Field("bracelets", &PlayerCustomization::bracelets)
        .Method("SelectHatItem", &PlayerCustomization::SelectHatItem)
        .Method("SelectCollarItem", &PlayerCustomization::SelectCollarItem)
        .Method("SelectBraceletItem", &PlayerCustomization::SelectBraceletItem);
}

} // namespace game
