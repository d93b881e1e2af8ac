/*
 * Turns a granted skill into something the player can use once. GrantReward is the entry: gun
 * skills show the gun, push away a held item and load a shot under spawnPoint, while the punch
 * skill arms a separate aim mode. The buttons then finish the job: FireGun hands the loaded shot
 * the current hitPoint, and AttackPunchBtn passes ishitGranny to the arm. Both set isdetect and
 * clear ispikItem, which ends the special aim. Saved preference flags keep each hint hand from
 * appearing again after its first use.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/ShowObject.h"
#include "game/world/GunShot.h"
#include "game/world/Item.h"
#include "game/world/PlayerDetection.h"
#include "game/world/Punching.h"
#include "game/world/SpecialEffect.h"

// The skill half of the cat's detection: a granted gun with one shot, or a punch arm for
// one punch.
namespace game {

// Skills from Fire to Electric take the gun path and Punch takes GetPunch; another value is just
// recorded in curr_skill and hides the pickups.
void PlayerDetection::GrantReward(int skill) {
    if (gameManager) ShowObject(gameManager->EnvVideoPickups, false);
    if (skill >= skill::Fire && skill <= skill::Electric) {
        ShowObject(Fire_gun, true);
        ShowObject(GunBtn, true);
        GunHandAnim();
        ThrowItemRandom();
    }
    curr_skill = skill;
    if (skill >= skill::Fire && skill <= skill::Electric) LoadShot(skill);
    else if (skill == skill::Punch) GetPunch();
}

void PlayerDetection::LoadShot(int skill) {
    // A new grant replaces a shot still waiting in the gun.
    if (fireball && !fireball->attack) engine::Destroy(fireball->gameObject());
    // Cleared before the lookup, so a failed load leaves no stale shot and FireGun skips its
    // throw.
    fireball = nullptr;
    const std::string& path = skill == skill::Fire ? yellowBall : skill == skill::Bees ? greenBall : blueBall;
    const engine::Prefab* templ = path.empty() ? nullptr : engine::Resources::Load(path);
    if (!templ) {
        engine::Log::Error("PlayerDetection: no shot template for skill " + std::to_string(skill));
        return;
    }
    engine::GameObject* shot = engine::World::Require().Instantiate(*templ, spawnPoint.Get());
    // Zero offset and identity rotation make the shot sit exactly on spawnPoint, whatever
    // placement the template was saved with.
    shot->transform()->SetLocalPosition(glm::vec3(0));
    shot->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* g = shot->GetComponent<GunShot>()) {
        g->curr_skill = skill; // the shot keeps the skill it was loaded with
        fireball = g;
    } else {
        engine::Log::Error("PlayerDetection: shot template " + path + " has no GunShot");
    }
}

// Leaves ispikItem untouched because the callers differ: ThrowItemRandom keeps it set, GetPunch
// clears it.
void PlayerDetection::DropHeldItem() {
    ShowObject(ItemThrowBtn, false);
    if (engine::Prefs::GetInt(keys::FirtsAttack, 0) == 0) {
        engine::Prefs::SetInt(keys::FirtsAttack, 1);
        ShowObject(Attack_Hand, false);
    }
    if (Item* item = ItemPiked ? ItemPiked->GetComponent<Item>() : nullptr) item->RandomThrow();
}

void PlayerDetection::ThrowItemRandom() {
    // The hold aim keeps running (ispikItem stays set) so the shot has its aim point.
    if (ispikItem) DropHeldItem();
}

// Clears ishitGranny so that a result from an earlier punch cannot carry over into this one.
void PlayerDetection::GetPunch() {
    isdetect = false;
    if (ispikItem) {
        DropHeldItem();
        ispikItem = false;
    }
    isGetPunch = true;
    ishitGranny = false;
    ShowObject(punch, true);
    ShowObject(PunchBtn, true);
    PunchHandAnim();
    if (gameManager) ShowObject(gameManager->EnvVideoPickups, false);
}

void PlayerDetection::GunHandAnim() {
    if (engine::Prefs::GetInt(keys::FirtsGun, 0) == 0) ShowObject(gun_Hand, true);
}

void PlayerDetection::PunchHandAnim() {
    if (engine::Prefs::GetInt(keys::FirtsPunch, 0) == 0) ShowObject(Punch_Hand, true);
}

void PlayerDetection::FireGun() {
    if (engine::Prefs::GetInt(keys::FirtsGun, 0) == 0) {
        engine::Prefs::SetInt(keys::FirtsGun, 1);
        ShowObject(gun_Hand, false);
    }
    ShowObject(GunBtn, false);
    // The skill comes from the shot, not from the component's curr_skill.
    if (fireball) fireball->ThrowBox(hitPoint, fireball->curr_skill);
    // With the reference gone, the next LoadShot cannot destroy a shot already in flight.
    fireball = nullptr; // fired: it is on its own now
    isdetect = true;
    ispikItem = false;
    Invoke("HideGun", 1.5f);
}

void PlayerDetection::HideGun() { ShowObject(Fire_gun, false); }

void PlayerDetection::AttackPunchBtn() {
    // The flag is used up by the first press, so a second press does nothing until GetPunch arms
    // it again.
    if (!isGetPunch) return;
    isGetPunch = false;
    isdetect = true;
    ispikItem = false;
    if (engine::Prefs::GetInt(keys::FirtsPunch, 0) == 0) {
        engine::Prefs::SetInt(keys::FirtsPunch, 1);
        ShowObject(Punch_Hand, false);
    }
    ShowObject(PunchBtn, false);
    if (Punching* arm = punch ? punch->GetComponent<Punching>() : nullptr) arm->Attack(ishitGranny);
}

} // namespace game
