/*
 * Runs an accessory button from click to ownership. A click previews the item on the current
 * PlayerCustomization holder, and if it isn't owned goes on to a coin purchase or a rewarded
 * video; both end in UnlockItem, which stores the flag and selects the item. Awake checks the
 * object's name first, because that name is the storage key, and a refused button stays inert from
 * then on.
 */
#include "game/core/PlayerItem.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Widgets.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerCustomization.h"
#include "game/core/PrefKeys.h"
#include "game/core/ShowOnly.h"

namespace game {
namespace {
constexpr auto Show = SetShown;
} // namespace

void PlayerItem::Awake() { CheckKey(); }

// Names come from scene data: a button named like another stored entry would read and
// overwrite it (coins, a quest, another accessory).
void PlayerItem::CheckKey() {
    const std::string& key = gameObject()->name;
    std::string why;
    // The checks run in order and the first reason found is the one logged. A reward button may
    // carry a negative price, since it is paid for with a video.
    if (key.empty()) why = "has no name to store its flag under";
    else if (keys::IsGameKey(key)) why = "is named \"" + key + "\", a stored key of the game";
    else if (!isReward && price < 0) why = "has a negative price";
    if (why.empty())
        if (engine::World* w = engine::World::Current())
            for (PlayerItem* other : w->FindObjectsOfType<PlayerItem>(true))
                if (other != this && other->gameObject()->name == key) {
                    why = "shares its name \"" + key + "\" with " + other->gameObject()->Path();
                    // Both buttons are refused, as neither can claim the shared flag. Stopping at
                    // the first match is enough for this button; a third one of the same name
                    // finds its match in its own Awake.
                    other->refused_ = true;
                    break;
                }
    if (why.empty()) return;
    refused_ = true;
    engine::Log::Error("PlayerItem on " + gameObject()->Path() + " " + why + "; the button is refused");
}

bool PlayerItem::Owned() const {
    return !refused_ && (index == 0 || engine::Prefs::GetInt(gameObject()->name, 0) == 1);
}

void PlayerItem::OnEnable() { ItemStatus(); }

void PlayerItem::Start() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener(this, [this] { OnClickBtn(); });
}

// Owned() is false for a refused button too, so refusal needs its own test here to keep the buy
// button hidden.
void PlayerItem::ItemStatus() { Show(buyBtn, !refused_ && !Owned()); }

void PlayerItem::OnClickBtn() {
    PlayerCustomization* holder = PlayerCustomization::instance.Get();
    if (refused_ || !holder) return;
    // The accessory is put on before ownership is looked at, so a locked item can be previewed.
    switch (itemType) {
    case ItemType::Bracelet: holder->SelectBraceletItem(index); break;
    case ItemType::Collar: holder->SelectCollarItem(index); break;
    case ItemType::Hat: holder->SelectHatItem(index); break;
    }
    bool owned = Owned();
    Show(holder->selectButton, owned);
    Show(holder->lockedSprite, !owned);
    if (owned) return;
    if (!isReward) {
        BuyItem();
    } else if (Ads_Manager::instance) {
        // The reward may arrive after this button is gone, so the callback holds a Ref and checks
        // it instead of using a bare this.
        engine::Ref<PlayerItem> self(this);
        Ads_Manager::instance->ShowRewardedVideo([self] {
            if (self) self->UnlockItem();
        });
    }
}

void PlayerItem::BuyItem() {
    PlayerCustomization* holder = PlayerCustomization::instance.Get();
    // BuyItem is registered and can be called without a click, so it repeats the guards.
    // Subtracting a negative price would add coins.
    if (refused_ || price < 0) return;
    // A balance equal to the price is enough: with 50 coins and a price of 50 the item is bought
    // and 0 remain, while 49 coins end here with nothing written.
    if (engine::Prefs::GetInt(keys::CatCoins, 0) < price) {
        if (holder) {
            Show(holder->noMoneyImage, true);
            Show(holder->selectButton, false);
            Show(holder->lockedSprite, true);
        }
        return;
    }
    engine::Prefs::SetInt(keys::CatCoins, engine::Prefs::GetInt(keys::CatCoins, 0) - price);
    // The store has changed, so the coin counters are refreshed from it.
    if (GameManager::instance) GameManager::instance->UpdateCoins();
    UnlockItem();
}

void PlayerItem::UnlockItem() {
    if (refused_) return;
    engine::Prefs::SetInt(gameObject()->name, 1);
    ItemStatus();
    // The flag must be stored before this call: OnClickBtn then finds the item owned and returns
    // early, rather than starting another purchase or video.
    OnClickBtn();
    if (PlayerCustomization* holder = PlayerCustomization::instance.Get()) {
        Show(holder->selectButton, true);
        Show(holder->lockedSprite, false);
    }
}

void PlayerItem::Register(engine::TypeRegistry& r) {
    r.AddEnum<ItemType>("ItemType", {{"Hat", ItemType::Hat}, {"Collar", ItemType::Collar}, {"Bracelet", ItemType::Bracelet}});
    r.Add<PlayerItem>("PlayerItem")
        .Field("itemType", &PlayerItem::itemType)
        .Field("buyBtn", &PlayerItem::buyBtn)
        .Field("isReward", &PlayerItem::isReward)
        .Field("index", &PlayerItem::index)
        .Field("price", &PlayerItem::price)
        .Method("OnClickBtn", &PlayerItem::OnClickBtn)
        .Method("ItemStatus", &PlayerItem::ItemStatus)
        .Method("BuyItem", &PlayerItem::BuyItem)
        .Method("UnlockItem", &PlayerItem::UnlockItem);
}

} // namespace game
