/*
 * Opens a gun or punch offer through the game manager. Both entry methods share isShowPanel as a
 * latch: the first entry sets it, later ones return early, and ExitPlayer clears it for the next
 * stay.
 */
#include "game/world/GunPickUp.h"

#include "engine/core/Reflection.h"
#include "game/core/GameManager.h"

namespace game {

void GunPickUp::Register(engine::TypeRegistry& r) {
    r.Add<GunPickUp>("GunPickUp")
        .Field("isShowPanel", &GunPickUp::isShowPanel)
        .Method("EnterPlayer", &GunPickUp::EnterPlayer)
        .Method("EnterPunchPlayer", &GunPickUp::EnterPunchPlayer)
        .Method("ExitPlayer", &GunPickUp::ExitPlayer);
}

void GunPickUp::EnterPlayer() {
    if (isShowPanel) return;
    isShowPanel = true;
    if (GameManager::instance) GameManager::instance->ShowSpecialPanel();
}

void GunPickUp::EnterPunchPlayer() {
    if (isShowPanel) return;
    isShowPanel = true;
    if (GameManager::instance) GameManager::instance->ShowSpecialSkill(3);
}

} // namespace game
