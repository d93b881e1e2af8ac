/*
 * Runs a selection screen where browsing, owning and choosing are separate states: selectedIndex
 * is the character on show, an indexed pref marks ownership, and the bare key holds the choice.
 * Enabling the screen looks up its helpers and then calls Opened, which by default shows character
 * 0. Next, previous and direct picks go through ShowCharacter, which sets the buttons, preview and
 * shared texture together. Disabling it puts the stored, owned choice back on the materials.
 */
#include "game/core/CharacterSelection.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/ShowOnly.h"

namespace game {

void WriteCharacterTexture(const std::vector<TextureSlot>& slots, const std::string& texture) {
    engine::Texture* t = engine::Texture::Find(texture);
    // An unknown texture leaves the slots as they were; an unknown material skips only its own
    // slot.
    if (!t) return;
    for (const auto& [material, property] : slots)
        if (engine::Material* m = engine::Material::Find(material)) m->SetTexture(property, t);
}

int ChosenOwnedCharacter(const char* key, int count) {
    int chosen = engine::Prefs::GetInt(key, 0);
    // Callers index a row with the result, so a stale 9 in a row of 7 becomes 0; a count of 0 also
    // gives 0, hence the callers' own empty checks.
    if (chosen <= 0 || chosen >= count) return 0;
    return engine::Prefs::GetInt(keys::Indexed(key, chosen), 0) == 1 ? chosen : 0;
}

void CharacterSelection::Show(engine::Ref<engine::GameObject>& o, bool on) { SetShown(o, on); }

void CharacterSelection::ShowAt(std::vector<engine::Ref<engine::GameObject>>& list, int index, bool on) {
    if (index >= 0 && index < static_cast<int>(list.size())) Show(list[size_t(index)], on);
}

bool CharacterSelection::Owned(int index) const {
    return engine::Prefs::GetInt(keys::Indexed(Key(), index), 0) == 1;
}

int CharacterSelection::PriceOf(int index) const {
    // -1 covers both a missing entry and a price of 0: with the default list, index 1 gives 500,
    // while 0 and 7 give -1.
    if (index < 0 || index >= static_cast<int>(prices.size())) return -1;
    int p = prices[size_t(index)];
    return p > 0 ? p : -1;
}

void CharacterSelection::FindManagers() {
    mediation = engine::FindObjectOfType<Ads_Manager>();
    main_Manager = GameManager::instance;
}

void CharacterSelection::OnEnable() {
    Show(ObjectHolder, true);
    anim = GetComponent<engine::Animator>();
    engine::Transform* first = transform()->GetChild(0);
    content = first ? first->gameObject() : nullptr;
    FindManagers();
    if (main_Manager) main_Manager->UpdateCoins();
    // Comes last because the default opening already uses content and anim.
    Opened();
}

// Repeats the lookup from OnEnable, so a manager that registered itself in between is still found.
void CharacterSelection::Start() { FindManagers(); }

void CharacterSelection::OnDisable() {
    SetCharacterStatus(false);
    Show(ObjectHolder, false);
    Closed();
    // Browsing leaves the shown character's look on the shared materials; what goes into
    // play is the stored choice while it is owned.
    if (Count() > 0) WriteCharacterTexture(TextureSlots(), totalMaterials[size_t(ChosenOwnedCharacter(Key(), Count()))]);
}

void CharacterSelection::StartSelection() {
    Show(content, true);
    if (anim) anim->SetEnabled(true);
    CharacterStatus();
}

void CharacterSelection::CharacterStatus() {
    // Marks character 0 as owned before ShowCharacter reads the mark, so it can be selected
    // although it has no price.
    engine::Prefs::SetInt(keys::Indexed(Key(), 0), 1);
    SetCharacterStatus(true);
    ShowCharacter(0);
}

void CharacterSelection::SetCharacterStatus(bool shown) {
    Show(player, shown);
    ShowAt(allParticles, selectedIndex, shown);
    ShowAt(Models(), selectedIndex, shown);
}

void CharacterSelection::ShowCharacter(int index) {
    if (index < 0 || index >= Count()) return;
    LockCharacter(index);
    Applymaterials(index);
    selectedIndex = index;
}

void CharacterSelection::LockCharacter(int index) {
    if (Owned(index)) {
        Show(lockedSprite, false);
        Show(buyButton, false);
        Show(videoButton, false);
        Show(selectButton, true);
        return;
    }
    Show(lockedSprite, true);
    Show(videoButton, true);
    Show(selectButton, false);
    int p = PriceOf(index);
    // Without a price of its own a character is offered for a video only.
    Show(buyButton, p > 0);
    if (p > 0) {
        price = p;
        if (priceTag) priceTag->text = std::to_string(p);
    }
}

void CharacterSelection::Applymaterials(int index) {
    if (index < 0 || index >= Count()) return;
    EnableParticles(index);
    if (player)
        if (auto* a = player->GetComponent<engine::Animation>()) {
            a->Rewind();
            a->Play();
        }
    WriteCharacterTexture(TextureSlots(), totalMaterials[size_t(index)]);
}

void CharacterSelection::EnableParticles(int index) {
    ShowOnly(allParticles, index);
    ShowOnly(Models(), index);
}

void CharacterSelection::NextCharacter() {
    if (main_Manager) main_Manager->PlayPopSound();
    if (Count() > 0) ShowCharacter((selectedIndex + 1) % Count());
}

void CharacterSelection::PeriviousCharacter() {
    if (main_Manager) main_Manager->PlayPopSound();
    // Adding Count() first keeps the remainder from going negative: from 0 in a row of 7, (0 + 7 -
    // 1) % 7 gives 6.
    if (Count() > 0) ShowCharacter((selectedIndex + Count() - 1) % Count());
}

void CharacterSelection::ShowCharacter_ForButton(int index) {
    if (main_Manager) main_Manager->PlayPopSound();
    if (index < 0 || index >= Count()) return;
    selectedIndex = index;
    Show(player, true);
    ShowCharacter(index);
}

void CharacterSelection::SelectCharacter(int index) { ShowCharacter(index); }

void CharacterSelection::BuyButton() {
    // The price of the character on show, never one left from another.
    int p = PriceOf(selectedIndex);
    if (p <= 0 || Owned(selectedIndex)) return;
    if (engine::Prefs::GetInt(keys::CatCoins, 0) < p) {
        EnableNoMoney();
        return;
    }
    // The mark is saved before ShowCharacter, so the buttons are set as for an owned character.
    // With 1200 coins and a price of 1000, 200 remain, and UpdateCoins is called only after that
    // balance is written.
    engine::Prefs::SetInt(keys::Indexed(Key(), selectedIndex), 1);
    ShowCharacter(selectedIndex);
    engine::Prefs::SetInt(keys::CatCoins, engine::Prefs::GetInt(keys::CatCoins, 0) - p);
    EnableReward();
    if (main_Manager) main_Manager->UpdateCoins();
}

void CharacterSelection::TryForFreeButtonRewarded() {
    if (!mediation) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    // The callback may run after this screen is gone, so it holds a Ref and tests it rather than
    // using a bare this.
    engine::Ref<CharacterSelection> self(this);
    mediation->ShowRewardedVideo([self] {
        if (self) self->TryForFreeButton();
    });
}

void CharacterSelection::TryForFreeButton() {
    if (selectedIndex < 0 || selectedIndex >= Count()) return;
    engine::Prefs::SetInt(keys::Indexed(Key(), selectedIndex), 1);
    // Unlike a purchase, which only marks ownership, the reward also makes the character the
    // stored choice.
    engine::Prefs::SetInt(Key(), selectedIndex);
    ShowCharacter(selectedIndex);
}

void CharacterSelection::SelectBtn() { engine::Prefs::SetInt(Key(), selectedIndex); }

void CharacterSelection::show_coins() {
    if (main_Manager) main_Manager->UpdateCoins();
}

void CharacterSelection::EnableReward() {
    // Without the cancel, a second reward 1 second after the first would be hidden 0.5 seconds
    // later by the first timer.
    if (congratulationImage && congratulationImage->activeSelf()) {
        congratulationImage->SetActive(false);
        CancelInvoke("DisableReward");
    }
    Show(congratulationImage, true);
    Invoke("DisableReward", 1.5f);
}

void CharacterSelection::DisableReward() {
    Show(congratulationImage, false);
    CancelInvoke("DisableReward");
}

void CharacterSelection::EnableNoMoney() { Show(noMoneyImage, true); }
void CharacterSelection::DisableNoMoney() { Show(noMoneyImage, false); }

} // namespace game
