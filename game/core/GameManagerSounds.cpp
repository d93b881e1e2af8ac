#include <string>

#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/world/Granny.h"
#include "game/world/GrannyHitRandomSound.h"

// Sounds play on BtnAudioSource while "CanPlaySounds" is 0; every sound comes with a
// haptic pop while "Vibrate" is 0, played or not.
namespace game {

namespace {
bool SoundsOn() { return engine::Prefs::GetInt(game::keys::CanPlaySounds, 0) == 0; }
} // namespace

void GameManager::PlayBtnSound(const std::string& clip) {
    if (SoundsOn() && BtnAudioSource && !clip.empty()) BtnAudioSource->PlayOneShot(clip);
    Vibrate();
}

void GameManager::PlayPopSound() { PlayBtnSound(BtnSound); }

void GameManager::Vibrate() {
    if (engine::Prefs::GetInt(keys::Vibrate, 0) == 0) engine::Handheld::Vibrate();
}

void GameManager::PunchSound() { PlayBtnSound(punchSound); }
void GameManager::PlayCatVocal() { PlayBtnSound(catVocal); }

void GameManager::CatVocalSound() {
    PlayBtnSound(catVocal);
    Invoke("CatVocalSound", 15);
}

void GameManager::CAtJumpSound() {
    Vibrate();
    PlayBtnSound(catJump);
}

void GameManager::ItemDropSound() {
    Vibrate();
    PlayBtnSound(ItemDrop);
}

void GameManager::CatPunchSound() {
    Vibrate();
    PlayBtnSound(CatPunch);
}

void GameManager::CatDieSound() {
    Vibrate();
    PlayBtnSound(CatDie);
}

void GameManager::ItemGrabSound() {
    Vibrate();
    if (ItenGrab.empty()) return;
    PlayBtnSound(ItenGrab[engine::Random::Range(0, int(ItenGrab.size()))]);
}

void GameManager::FootStepsSound() {
    if (!SoundsOn() || !FootStepsAudioSource) return;
    FootStepsAudioSource->Stop();
    FootStepsAudioSource->Play();
}

void GameManager::DisableSteps() {
    if (FootStepsAudioSource) FootStepsAudioSource->Stop();
}

void GameManager::AngryFemaleSound() {
    // Always pops, whatever the haptics setting; the hurt voice is not gated by the sound setting.
    engine::Handheld::Vibrate();
    if (GrannyHitRandomSound::instance) GrannyHitRandomSound::instance->PlayRandomHitSound();
}

// ---- settings ----

void GameManager::SettingStatus(bool en) {
    Vibrate();
    engine::Prefs::SetInt(keys::FirstPlayGame, 1);
    if (SetingAnim) SetingAnim->SetBool("isOpen", en);
    if (en) {
        // A close within the last 0.5 s must not hide the panel just opened again.
        CancelInvoke("DisableSetting");
        RefreshVibrationToggle();
    } else {
        Invoke("DisableSetting", 0.5f);
    }
    if (isgamePlay && granny) granny->SetGrannyState(!en);
}

void GameManager::DisableSetting() {
    if (SetingAnim) SetingAnim->gameObject()->SetActive(false);
}

void GameManager::SetVibration(bool en) { engine::Prefs::SetInt(keys::Vibrate, en ? 0 : 1); }

void GameManager::RefreshVibrationToggle() {
    if (VibrationToggle) VibrationToggle->SetIsOnWithoutNotify(engine::Prefs::GetInt(keys::Vibrate, 0) == 0);
}

} // namespace game
