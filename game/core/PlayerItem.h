#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

enum class ItemType : int { Hat = 0, Collar = 1, Bracelet = 2 };

// One accessory shop button. Its own object name is the stored key of its owned flag.
class PlayerItem : public engine::Component {
public:
    ItemType itemType = ItemType::Hat;
    engine::Ref<engine::GameObject> buyBtn;
    bool isReward = false;
    int index = 0;
    int price = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void OnClickBtn();
    void ItemStatus();
    void BuyItem();
    void UnlockItem();

    // Index 0 of each kind is the starting accessory.
    bool Owned() const;
    // The button's name clashes with another stored key: it neither reads nor writes one.
    bool Refused() const { return refused_; }

    static void Register(engine::TypeRegistry& r);

private:
    void CheckKey();
    bool refused_ = false;
};

} // namespace game
