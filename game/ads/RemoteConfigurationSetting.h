#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class TypeRegistry;
}
namespace services {
struct ConfigResponse;
}

namespace game {

class Ads_Manager;

// Every value of the game tuned from the server, one field per remote key (named as
// the key). One component serves the whole run, on the ad manager's object.
class RemoteConfigurationSetting : public engine::Component {
public:
    engine::Ref<Ads_Manager> adsManager;
    static engine::Ref<RemoteConfigurationSetting> instance;

    bool AdmobBanner = false;
    bool AdmobMediumBanner = false;
    bool AdmobIntertital = false;
    bool AdmobRewarded = false;
    bool AdmobAppOpen = false;
    bool AdBanner = false;
    bool AdBannerAdaptive = false;
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool AdInter = false;
    bool AdAppopen = false;
    bool FirstAppOpen = false;
    bool InGameAppOpen = false;
    bool AdAppopen2 = false;
    bool FirstAppOpen2 = false;
    bool InGameAppOpen2 = false;
    bool InterMaxCloseAppOpen = false;
    bool InterAdmobCloseAppOpen = false;
    bool IsShowFirstIntertital = false, AdmobIntertitalFirst = false;
    bool IsShowSecondIntertital = false, AdmobIntertitalSecond = false;
    bool IsShowThirdIntertital = false, AdmobIntertitalThird = false;
    bool IsShowFourthIntertital = false, AdmobIntertitalFourth = false;
    bool IsShowFifthIntertital = false, AdmobIntertitalFifth = false;
    bool IsShowSixIntertital = false, AdmobIntertitalSix = false;
    bool IsShowSevenIntertital = false, AdmobIntertitalSeven = false;
    bool IsShowEightIntertital = false, AdmobIntertitalEight = false;
    bool IsShowNineIntertital = false, AdmobIntertitalNine = false;
    bool IsShowTenIntertital = false, AdmobIntertitalTen = false;
    bool IsShowElevenIntertital = false, AdmobIntertitalEleven = false;
    bool IsShowTwelveIntertital = false, AdmobIntertitalTwelve = false;
    bool IsShowThirteenIntertital = false, AdmobIntertitalThirteen = false;
    bool Force_update = false;
    bool InterMaxMissAdmob = false;
    bool InterAdmobMissMax = false;
    bool RewardedMaxMissAdmob = false;
    bool RewardedAdmobMissMax = false;
    bool MainMenuInter = false;
    float AdInterval = 80;
    float FirstAdInterval = 30;
    bool InGameAd = false;
    bool AdmobGenericIntertital = false;
    std::string PrivacyLink;
    std::string MoreLink;

    struct UserAttributes {};
    struct AppAttributes {};

    // The key table in the order the fetch handler reads it.
    using Member = std::variant<bool RemoteConfigurationSetting::*, float RemoteConfigurationSetting::*,
                                std::string RemoteConfigurationSetting::*>;
    struct Key {
        const char* name;
        Member member;
    };
    static const std::vector<Key>& Keys();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // True for the one copy whose start ran this run.
    bool Started() const { return started_; }
    // True once a completed fetch has been applied to the fields; FetchApplied follows each one.
    bool Fetched() const { return fetched_; }
    engine::Event FetchApplied;

    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine StartRoutine();
    engine::Routine InitializeRemoteServices();
    void OnRemoteConfigFetched(const services::ConfigResponse& response);
    bool started_ = false;
    bool fetched_ = false;
    static engine::Ref<RemoteConfigurationSetting> startedCopy_;
};

} // namespace game
