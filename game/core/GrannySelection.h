#pragma once
#include "game/core/CharacterSelection.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The granny selection screen: the cat screen's twin with its own coin display.
class GrannySelection : public CharacterSelection {
public:
    engine::Ref<engine::GameObject> coinsHolder;
    std::string GrannyMat; // shared material name
    std::vector<engine::Ref<engine::GameObject>> GrannyModels;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& r);

protected:
    const char* Key() const override;
    std::vector<engine::Ref<engine::GameObject>>& Models() override { return GrannyModels; }
    std::vector<TextureSlot> TextureSlots() const override;
};

} // namespace game
