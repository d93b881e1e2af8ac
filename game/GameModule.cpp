/*
 * Adds the game's component types to a TypeRegistry by calling the register function of each type
 * or area in a fixed, visible order.
 */
#include "game/GameModule.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdTriggers.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/BannerAdz.h"
#include "game/ads/Consent.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/content/EntryLoader.h"
#include "game/core/GameManager.h"
#include "game/core/MenuModule.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/StartCutScene.h"
#include "game/core/Tutorial.h"
#include "game/store/StoreModule.h"
#include "game/world/Granny.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& r) {
    // The list is kept by hand: a new component type needs its own call here or inside one of the
    // area functions below.
    PlayerPrefManager::Register(r);
    EntryLoader::Register(r);
    Ads_Manager::Register(r);
    RemoteConfigurationSetting::Register(r);
    BannerAdz::Register(r);
    ShowMediumRectangle::Register(r);
    InterCalling::Register(r);
    Show_Admob_InterstitialAd::Register(r);
    AdButtonController::Register(r);
    Consent::Register(r);
    AdsConsentFirstController::Register(r);
    GDPRS::Register(r);
    LoadingImageAnimator::Register(r);
    Tutorial::Register(r);
    StartCutScene::Register(r);
    // The play world registers by area so each can grow on its own.
    RegisterMovementTypes(r);
    RegisterInteractionTypes(r);
    RegisterGrannyTypes(r);
    RegisterSkillTypes(r);
    RegisterCharacterTypes(r);
    RegisterMiniGameTypes(r);
    GameManager::Register(r);
    // Menu and store types go in last, each behind a single call like the play-world areas, so
    // their own lists can change without touching this one.
    RegisterMenuTypes(r);
    RegisterStoreTypes(r);
}

} // namespace game
