#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/ShowOnly.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The accessory holder on the shop's cat: exactly one hat, collar and bracelet shown.
// The holder enabled last serves every shop button.
class PlayerCustomization : public engine::Component {
public:
    static engine::Ref<PlayerCustomization> instance;

    engine::Ref<engine::GameObject> lockedSprite;
    engine::Ref<engine::GameObject> selectButton;
    engine::Ref<engine::GameObject> noMoneyImage;
    std::vector<engine::Ref<engine::GameObject>> hats;
    std::vector<engine::Ref<engine::GameObject>> collars;
    std::vector<engine::Ref<engine::GameObject>> bracelets;

    void OnEnable() override;
    void OnDestroy() override;

    void SelectHatItem(int index) { ShowOnly(hats, index); }
    void SelectCollarItem(int index) { ShowOnly(collars, index); }
    void SelectBraceletItem(int index) { ShowOnly(bracelets, index); }

    static void Register(engine::TypeRegistry& r);
};

} // namespace game
