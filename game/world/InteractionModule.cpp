#include "engine/core/Reflection.h"
#include "game/world/FallGuard.h"
#include "game/world/Item.h"
#include "game/world/PlayerDetection.h"
#include "game/world/WorldModule.h"

namespace game {

void RegisterInteractionTypes(engine::TypeRegistry& r) {
    FallGuard::Register(r);
    r.Add<SetOutline>("SetOutline")
        .Field("outlineSet", &SetOutline::outlineSet)
        .Method("OutlineEnable", &SetOutline::OutlineEnable)
        .Method("OutlineDisable", &SetOutline::OutlineDisable);
    r.Add<PlayerDetection>("PlayerDetection")
        .Field("grandma", &PlayerDetection::grandma)
        .Field("detectRange", &PlayerDetection::detectRange)
        .Field("ItemPikPos", &PlayerDetection::ItemPikPos)
        .Field("ItemPikBtn", &PlayerDetection::ItemPikBtn)
        .Field("ItemThrowBtn", &PlayerDetection::ItemThrowBtn)
        .Field("SpecialPikBtn", &PlayerDetection::SpecialPikBtn)
        .Field("Attack_Hand", &PlayerDetection::Attack_Hand)
        .Field("Grab_Hand", &PlayerDetection::Grab_Hand)
        .Field("Crosshair", &PlayerDetection::Crosshair)
        .Field("CatFoot", &PlayerDetection::CatFoot)
        .Field("CatBody", &PlayerDetection::CatBody)
        .Field("rayOffset", &PlayerDetection::rayOffset)
        .Field("QuestPanel", &PlayerDetection::QuestPanel)
        .Method("PikBox", &PlayerDetection::PikBox)
        .Method("PikSpecialItem", &PlayerDetection::PikSpecialItem)
        .Method("ThrowBox", &PlayerDetection::ThrowBox)
        .Method("ItemPikBtnStatus", &PlayerDetection::ItemPikBtnStatus)
        .Method("ItemThrowBtnStatus", &PlayerDetection::ItemThrowBtnStatus)
        .Method("GrabHandAnim", &PlayerDetection::GrabHandAnim)
        .Method("AttackHandAnim", &PlayerDetection::AttackHandAnim)
        .Method("AttackCat", &PlayerDetection::AttackCat)
        .Method("ResetPunch", &PlayerDetection::ResetPunch)
        .Method("QuestStatus", &PlayerDetection::QuestStatus)
        .Method("DieCat", &PlayerDetection::DieCat);
    r.Add<Item>("Item")
        .Field("t", &Item::t)
        .Field("speed", &Item::speed)
        .Field("HitGrannyFx", &Item::HitGrannyFx)
        .Field("DropSoundFx", &Item::DropSoundFx)
        .Field("BreakSound", &Item::BreakSound)
        .Field("isDart", &Item::isDart)
        .Field("ItemPieces", &Item::ItemPieces)
        .Field("rotate", &Item::rotate)
        .Field("rotate_Angle", &Item::rotate_Angle)
        .Field("isSpecial", &Item::isSpecial)
        .Field("SpecialParticles", &Item::SpecialParticles)
        .Field("isFootball", &Item::isFootball)
        .Method("RandomThrow", &Item::RandomThrow)
        .Method("DestroyItem", &Item::DestroyItem)
        .Method("HitItem", &Item::HitItem)
        .Method("PlaySound", &Item::PlaySound)
        .Method("SpecialPartclesOn", &Item::SpecialPartclesOn);
}

} // namespace game
