/*
 * Scene components that ask the ad manager for banners when enabled; they look it up once, on
 * waking, and do nothing if the scene has none. Only the medium rectangle is also hidden again on
 * disable.
 */
#include "game/ads/BannerAdz.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/ads/Ads_Manager.h"

namespace game {

void BannerAdz::Awake() { mediation = engine::FindObjectOfType<Ads_Manager>(); }
void BannerAdz::OnEnable() {
    if (mediation) mediation->ShowSmallBanner();
}
void BannerAdz::Register(engine::TypeRegistry& r) { r.Add<BannerAdz>("BannerAdz"); }

void ShowMediumRectangle::Awake() { mediation = engine::FindObjectOfType<Ads_Manager>(); }
void ShowMediumRectangle::OnEnable() {
    if (mediation) mediation->ShowMediumBanner();
}
void ShowMediumRectangle::OnDisable() {
    if (mediation) mediation->HideMediumBanner();
}
void ShowMediumRectangle::Register(engine::TypeRegistry& r) { r.Add<ShowMediumRectangle>("ShowMediumRectangle"); }

} // namespace game
