#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Ads_Manager;

// Shows the small banners each time it is enabled.
class BannerAdz : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<Ads_Manager> mediation;
};

// The medium rectangle is on screen exactly while this is enabled.
class ShowMediumRectangle : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<Ads_Manager> mediation;
};

} // namespace game
