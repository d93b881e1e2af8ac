#include <string>

#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"

// Balances live in the store and are read, changed and written back in one step; the
// fields are display copies.
namespace game {

void GameManager::AddCoins(int coin) {
    PlayBtnSound(gemSound);
    engine::Prefs::SetInt(keys::CatCoins, engine::Prefs::GetInt(keys::CatCoins, 0) + coin);
    UpdateCoins();
    ShowGemsParticles();
}

void GameManager::AddKeys(int key) {
    PlayBtnSound(keySound);
    engine::Prefs::SetInt(keys::CatKeys, engine::Prefs::GetInt(keys::CatKeys, 0) + key);
    UpdateKeys();
    ShowKeyParticles();
}

void GameManager::UpdateCoins() {
    coins = engine::Prefs::GetInt(keys::CatCoins, 0);
    for (auto& counter : CoinsCounter)
        if (counter) counter->text = std::to_string(coins);
}

void GameManager::UpdateKeys() {
    Keys = engine::Prefs::GetInt(keys::CatKeys, 0);
    SetText(KeysCounter, std::to_string(Keys));
}

// A burst already showing is restarted. Its end cancels every pending end of its kind,
// so a second pick-up within the burst is cut short with the first.
void GameManager::ShowGemsParticles() {
    if (GemsParticles && GemsParticles->activeSelf()) GemsParticles->SetActive(false);
    SetShown(GemsParticles, true);
    Invoke("DisableGemParticle", 3);
}

void GameManager::DisableGemParticle() {
    SetShown(GemsParticles, false);
    CancelInvoke("DisableGemParticle");
}

void GameManager::ShowKeyParticles() {
    if (KeyParticle && KeyParticle->activeSelf()) KeyParticle->SetActive(false);
    SetShown(KeyParticle, true);
    Invoke("DisableKeyParticle", 2);
}

void GameManager::DisableKeyParticle() {
    SetShown(KeyParticle, false);
    CancelInvoke("DisableKeyParticle");
}

} // namespace game
