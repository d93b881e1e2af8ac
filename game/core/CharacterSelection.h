#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/GameManager.h"

namespace game {

// One material slot that a character's texture goes into: material name, texture property.
using TextureSlot = std::pair<std::string, std::string>;
// Puts `texture` into every slot (shared materials: every scene of the run sees it).
void WriteCharacterTexture(const std::vector<TextureSlot>& slots, const std::string& texture);
// The stored choice under `key` when it names an owned character of `count`, else 0.
int ChosenOwnedCharacter(const char* key, int count);

// The cat and granny selection screens are twins: a row of characters, one 3D preview at
// a time, owned marks, prices, buying with coins, a free try through a rewarded video.
// The twins differ only in their keys, models, the materials they write and a few extras.
class CharacterSelection : public engine::Component {
public:
    engine::Ref<Ads_Manager> mediation;
    engine::Ref<GameManager> main_Manager;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> ObjectHolder;
    engine::Ref<engine::GameObject> player;
    // Texture names, one per character: the row's length.
    std::vector<std::string> totalMaterials;
    std::vector<engine::Ref<engine::GameObject>> allParticles;
    engine::Ref<engine::GameObject> lockedSprite;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> selectButton;
    engine::Ref<engine::GameObject> videoButton;
    engine::Ref<engine::Text> priceTag;
    engine::Ref<engine::GameObject> noMoneyImage;
    engine::Ref<engine::GameObject> congratulationImage;
    int price = 0;
    int selectedIndex = 0;
    // Coins per character; a character without a positive price here cannot be bought.
    std::vector<int> prices = {0, 500, 1000, 1500, 3000, 4000, 5000};

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void NextCharacter();
    void PeriviousCharacter();
    void ShowCharacter_ForButton(int index);
    void SelectCharacter(int index);
    void BuyButton();
    void TryForFreeButtonRewarded();
    void TryForFreeButton();
    virtual void SelectBtn();
    void show_coins();
    void StartSelection();
    void CharacterStatus();
    void EnableParticles(int index);
    void EnableReward();
    void DisableReward();
    void EnableNoMoney();
    void DisableNoMoney();
    void LockCharacter(int index);
    void Applymaterials(int index);
    void SetCharacterStatus(bool shown);

    int Count() const { return static_cast<int>(totalMaterials.size()); }
    // The price defined for a character, or -1 when it has none.
    int PriceOf(int index) const;

    // The fields and methods both twins register under their own type names.
    template <class T> static engine::TypeBuilder<T>& RegisterCommon(engine::TypeBuilder<T>& b);

protected:
    // "PlayerCat" or "PlayerGranny": bare, the chosen index; followed by an index, owned.
    virtual const char* Key() const = 0;
    virtual std::vector<engine::Ref<engine::GameObject>>& Models() = 0;
    virtual std::vector<TextureSlot> TextureSlots() const = 0;
    // The opening after the shared first steps; the cat may run its showcase instead.
    virtual void Opened() { StartSelection(); }
    virtual void Closed() {}
    void ShowCharacter(int index);
    bool Owned(int index) const;
    static void Show(engine::Ref<engine::GameObject>& o, bool on);
    static void ShowAt(std::vector<engine::Ref<engine::GameObject>>& list, int index, bool on);
    void FindManagers();
};

template <class T>
engine::TypeBuilder<T>& CharacterSelection::RegisterCommon(engine::TypeBuilder<T>& b) {
    return b.Field("mediation", &T::mediation)
        .Field("main_Manager", &T::main_Manager)
        .Field("anim", &T::anim)
        .Field("content", &T::content)
        .Field("ObjectHolder", &T::ObjectHolder)
        .Field("player", &T::player)
        .Field("totalMaterials", &T::totalMaterials)
        .Field("allParticles", &T::allParticles)
        .Field("lockedSprite", &T::lockedSprite)
        .Field("buyButton", &T::buyButton)
        .Field("selectButton", &T::selectButton)
        .Field("videoButton", &T::videoButton)
        .Field("priceTag", &T::priceTag)
        .Field("noMoneyImage", &T::noMoneyImage)
        .Field("congratulationImage", &T::congratulationImage)
        .Field("price", &T::price)
        .Field("selectedIndex", &T::selectedIndex)
        .Field("prices", &T::prices)
        .Method("NextCharacter", &T::NextCharacter)
        .Method("PeriviousCharacter", &T::PeriviousCharacter)
        .Method("ShowCharacter_ForButton", &T::ShowCharacter_ForButton)
        .Method("SelectCharacter", &T::SelectCharacter)
        .Method("BuyButton", &T::BuyButton)
        .Method("TryForFreeButtonRewarded", &T::TryForFreeButtonRewarded)
        .Method("TryForFreeButton", &T::TryForFreeButton)
        .Method("SelectBtn", &T::SelectBtn)
        .Method("show_coins", &T::show_coins)
        .Method("StartSelection", &T::StartSelection)
        .Method("CharacterStatus", &T::CharacterStatus)
        .Method("EnableParticles", &T::EnableParticles)
        .Method("EnableReward", &T::EnableReward)
        .Method("DisableReward", &T::DisableReward)
        .Method("EnableNoMoney", &T::EnableNoMoney)
        .Method("DisableNoMoney", &T::DisableNoMoney)
        .Method("LockCharacter", &T::LockCharacter)
        .Method("Applymaterials", &T::Applymaterials)
        .Method("SetCharacterStatus", &T::SetCharacterStatus);
}

} // namespace game
