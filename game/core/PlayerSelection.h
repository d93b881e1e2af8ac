#pragma once
#include "game/core/CharacterSelection.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The cat selection screen. The very first opening of the installation shows every cat
// for 0.7 s each before the selection starts.
class PlayerSelection : public CharacterSelection {
public:
    // Shared material names.
    std::string CatMat;
    std::string CatMatOutdoor;
    std::string CatMatCustom;
    std::vector<engine::Ref<engine::GameObject>> CatModels;
    int curCat = 0;

    void SelectBtn() override;
    void ShowCats();
    void NextCat();

    static void Register(engine::TypeRegistry& r);

protected:
    const char* Key() const override;
    std::vector<engine::Ref<engine::GameObject>>& Models() override { return CatModels; }
    std::vector<TextureSlot> TextureSlots() const override;
    void Opened() override;
    void Closed() override;
};

} // namespace game
