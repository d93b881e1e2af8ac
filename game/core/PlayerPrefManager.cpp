/*
 * Seeds the store on the first run. The first instance to wake claims the static reference, its
 * Start writes the defaults, and its destruction frees the reference for a later one.
 */
#include "game/core/PlayerPrefManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

namespace game {

engine::Ref<PlayerPrefManager> PlayerPrefManager::Instance;

void PlayerPrefManager::Awake() {
    if (!Instance) {
        Instance = this;
        return;
    }
    if (Instance.Get() != this) engine::Destroy(gameObject());
}

void PlayerPrefManager::Start() {
    // A second copy is on its way out: it writes nothing.
    if (Instance.Get() != this) return;
    engine::Log::Info("initialized PlayerPrefManager");
    // The flag, not the balance, marks the first run, so a player who has spent the 100 coins down
    // to 0 isn't given them again.
    if (engine::Prefs::GetInt(keys::FirstTimeOpen, 0) == 0) {
        engine::Prefs::SetInt(keys::FirstTimeOpen, 1);
        engine::Prefs::SetInt(keys::CatCoins, 100);
    }
}

void PlayerPrefManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void PlayerPrefManager::Register(engine::TypeRegistry& r) {
    r.Add<PlayerPrefManager>("PlayerPrefManager");
}

} // namespace game
