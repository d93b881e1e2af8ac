#pragma once
#include <functional>

#include "engine/core/GameObject.h"

namespace game {

// The long-lived ad manager. Only the face that the game core calls is here so far;
// the networks behind it arrive with the advertising work. Scenes without one are
// normal: every caller tests for it.
class Ads_Manager : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    using RewardUserDelegate = std::function<void()>;
    static engine::Ref<Ads_Manager> instance;

    void Awake() override;
    void OnDestroy() override;

    virtual void ShowGenericInterstitialAd() {}
    // The callback runs later, and only when a network reports the reward.
    virtual void ShowRewardedVideo(RewardUserDelegate reward) { (void)reward; }
    virtual void ThirdMenuAd() {}
    virtual void FourthMenuAd() {}
};

} // namespace game
