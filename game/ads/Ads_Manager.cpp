#include "game/ads/Ads_Manager.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

engine::Ref<Ads_Manager> Ads_Manager::instance;

void Ads_Manager::Awake() {
    // One for the whole run: a second copy removes itself.
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void Ads_Manager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void Ads_Manager::Register(engine::TypeRegistry& r) {
    r.Add<Ads_Manager>("Ads_Manager")
        .Method("ShowGenericInterstitialAd", &Ads_Manager::ShowGenericInterstitialAd)
        .Method("ThirdMenuAd", &Ads_Manager::ThirdMenuAd)
        .Method("FourthMenuAd", &Ads_Manager::FourthMenuAd);
}

} // namespace game
