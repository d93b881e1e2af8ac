#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Ads_Manager;

// Asks for one menu interstitial slot (the first flag set) each time its panel is switched on;
// with no flag set, the generic slot.
class InterCalling : public engine::Component {
public:
    bool isFirst = false, isSecond = false, isThird = false, isForth = false, isFifth = false, isSix = false,
         isSeven = false, isEight = false, isNine = false, isTen = false, isEleven = false, isTwelve = false,
         isThirteen = false;

    void OnEnable() override;
    // 1 to 13, or 0 for the generic slot.
    int Slot() const;
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<Ads_Manager> mediation;
};

// Asks for the generic interstitial each time its panel is switched on; on a menu panel
// only while the remote "MainMenuInter" is on.
class Show_Admob_InterstitialAd : public engine::Component {
public:
    bool isMenu = false;

    void Awake() override;
    void OnEnable() override;
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<Ads_Manager> mediation;
};

// The countdown fill of an ad-offer button: full when shown, empty after `fillDuration`,
// then the button goes away.
class AdButtonController : public engine::Component {
public:
    engine::Ref<engine::Image> fillImage;
    float fillDuration = 10;

    void OnEnable() override;
    void DisableBtn();
    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine Countdown();
};

} // namespace game
