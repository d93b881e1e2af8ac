/*
 * Fetches the remote configuration once the services layer has answered, copies it into the
 * component's fields and then starts the ad networks with it. One key table drives both the
 * registration of the fields and the copying, so the two cannot drift apart. Start lets a single
 * copy do the work, and the rest runs through a coroutine and the fetch callback. Code that needs
 * real values has to wait for Fetched() or FetchApplied, since `instance` is already set on
 * waking.
 */
#include "game/ads/RemoteConfigurationSetting.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/ads/Ads_Manager.h"
#include "services/remoteconfig/RemoteConfig.h"

namespace game {

// `instance` is what readers use and may for a while be a copy that has not started.
// `startedCopy_` is the one that fetches, and `instance` moves to it.
engine::Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance;
engine::Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::startedCopy_;

using R = RemoteConfigurationSetting;

// Built on first use and then shared. A new remote value needs a field and a row here; the row's
// name serves both as the remote key and as the registered field name, and the member's type
// decides how the value is read.
const std::vector<R::Key>& R::Keys() {
    static const std::vector<Key> keys = {
        {"AdmobBanner", &R::AdmobBanner},
        {"AdmobMediumBanner", &R::AdmobMediumBanner},
        {"AdmobIntertital", &R::AdmobIntertital},
        {"AdmobRewarded", &R::AdmobRewarded},
        {"AdmobAppOpen", &R::AdmobAppOpen},
        {"AdBanner", &R::AdBanner},
        {"AdBannerAdaptive", &R::AdBannerAdaptive},
        {"AdBanner2", &R::AdBanner2},
        {"AdMrec", &R::AdMrec},
        {"AdInter", &R::AdInter},
        {"AdAppopen", &R::AdAppopen},
        {"FirstAppOpen", &R::FirstAppOpen},
        {"InGameAppOpen", &R::InGameAppOpen},
        {"AdAppopen2", &R::AdAppopen2},
        {"FirstAppOpen2", &R::FirstAppOpen2},
        {"InGameAppOpen2", &R::InGameAppOpen2},
        {"InterMaxCloseAppOpen", &R::InterMaxCloseAppOpen},
        {"InterAdmobCloseAppOpen", &R::InterAdmobCloseAppOpen},
        {"IsShowFirstIntertital", &R::IsShowFirstIntertital},
        {"AdmobIntertitalFirst", &R::AdmobIntertitalFirst},
        {"IsShowSecondIntertital", &R::IsShowSecondIntertital},
        {"AdmobIntertitalSecond", &R::AdmobIntertitalSecond},
        {"IsShowThirdIntertital", &R::IsShowThirdIntertital},
        {"AdmobIntertitalThird", &R::AdmobIntertitalThird},
        {"IsShowFourthIntertital", &R::IsShowFourthIntertital},
        {"AdmobIntertitalFourth", &R::AdmobIntertitalFourth},
        {"IsShowFifthIntertital", &R::IsShowFifthIntertital},
        {"AdmobIntertitalFifth", &R::AdmobIntertitalFifth},
        {"IsShowSixIntertital", &R::IsShowSixIntertital},
        {"AdmobIntertitalSix", &R::AdmobIntertitalSix},
        {"IsShowSevenIntertital", &R::IsShowSevenIntertital},
        {"AdmobIntertitalSeven", &R::AdmobIntertitalSeven},
        {"IsShowEightIntertital", &R::IsShowEightIntertital},
        {"AdmobIntertitalEight", &R::AdmobIntertitalEight},
        {"IsShowNineIntertital", &R::IsShowNineIntertital},
        {"AdmobIntertitalNine", &R::AdmobIntertitalNine},
        {"IsShowTenIntertital", &R::IsShowTenIntertital},
        {"AdmobIntertitalTen", &R::AdmobIntertitalTen},
        {"IsShowElevenIntertital", &R::IsShowElevenIntertital},
        {"AdmobIntertitalEleven", &R::AdmobIntertitalEleven},
        {"IsShowTwelveIntertital", &R::IsShowTwelveIntertital},
        {"AdmobIntertitalTwelve", &R::AdmobIntertitalTwelve},
        {"IsShowThirteenIntertital", &R::IsShowThirteenIntertital},
        {"AdmobIntertitalThirteen", &R::AdmobIntertitalThirteen},
        {"Force_update", &R::Force_update},
        {"InterMaxMissAdmob", &R::InterMaxMissAdmob},
        {"InterAdmobMissMax", &R::InterAdmobMissMax},
        {"RewardedMaxMissAdmob", &R::RewardedMaxMissAdmob},
        {"RewardedAdmobMissMax", &R::RewardedAdmobMissMax},
        {"MainMenuInter", &R::MainMenuInter},
        {"AdInterval", &R::AdInterval},
        {"FirstAdInterval", &R::FirstAdInterval},
        {"InGameAd", &R::InGameAd},
        {"AdmobGenericIntertital", &R::AdmobGenericIntertital},
        {"PrivacyLink", &R::PrivacyLink},
        {"MoreLink", &R::MoreLink},
    };
    return keys;
}

void R::Register(engine::TypeRegistry& r) {
    auto t = r.Add<RemoteConfigurationSetting>("RemoteConfigurationSetting");
    t.Field("adsManager", &R::adsManager);
    for (auto& k : Keys()) std::visit([&](auto member) { t.Field(k.name, member); }, k.member);
}

void R::Awake() {
    // Readers in the entry scene may look before the start; the started copy wins later.
    if (!instance) instance = this;
}

void R::OnDestroy() {
    // A copy that is not `instance` changes nothing when it goes. An idle copy that is hands over
    // to the started one, and the started copy itself leaves null, so readers are not left with a
    // dying object.
    if (instance.Get() == this) instance = startedCopy_.Get() != this ? startedCopy_ : nullptr;
}

void R::Start() {
    // One start per run: a second copy would fetch again and start the networks twice.
    if (startedCopy_ && startedCopy_.Get() != this) {
        engine::Log::Warning("RemoteConfigurationSetting on '" + gameObject()->Path() +
                             "': the remote configuration is already started; this copy stays idle");
        return;
    }
    // Takes over even if another copy woke first. If A wakes first but B starts first, `instance`
    // moves from A to B, and A's own start then stops at the check above.
    instance = this;
    startedCopy_ = this;
    started_ = true;
    StartCoroutine(StartRoutine());
}

engine::Routine R::StartRoutine() {
    co_await InitializeRemoteServices();
    engine::Ref<R> self(this);
    // The handler is added before the fetch is asked for, so a quick answer is not missed.
    services::RemoteConfigService::Instance().FetchCompleted.Add(this, [self](const services::ConfigResponse& r) {
        if (self) self->OnRemoteConfigFetched(r);
    });
    services::RemoteConfigService::Instance().FetchConfigs(UserAttributes{}, AppAttributes{});
}

// A failure is only logged and not passed on, so StartRoutine goes on to the fetch either way.
engine::Routine R::InitializeRemoteServices() {
    services::ServicesInitResult result = co_await services::RemoteServices::InitializeAsync();
    if (result.ok) engine::Log::Info("Services layer initialized.");
    else engine::Log::Error("Services layer failed to initialize: " + result.message);
}

void R::OnRemoteConfigFetched(const services::ConfigResponse& response) {
    switch (response.requestOrigin) {
    case 2: engine::Log::Info("Using remote configuration values."); break;
    case 1: engine::Log::Info("Using cached configuration values."); break;
    case 0: engine::Log::Info("Using default configuration values."); break;
    default: break;
    }
    const auto& config = services::RemoteConfigService::Instance().appConfig();
    // Every field is overwritten on each fetch. A key that the configuration lacks gives false, 0
    // or an empty string, not the field's initial value: without its key, AdInterval goes from 80
    // to 0.
    for (auto& k : Keys()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                // The lambda is compiled once for each type in Member, and `if constexpr` drops
                // the branches that would not compile for it. The last branch takes strings, so a
                // new type in Member needs a branch of its own.
                if constexpr (std::is_same_v<T, bool>) this->*member = config.GetBool(k.name, false);
                else if constexpr (std::is_same_v<T, float>) this->*member = config.GetFloat(k.name, 0.0f);
                else this->*member = config.GetString(k.name, "");
            },
            k.member);
    }
    if (!adsManager) {
        engine::Log::Error("RemoteConfigurationSetting on '" + gameObject()->Path() +
                           "': no adsManager is set; the ad networks are not started");
    } else {
        // The switches are copied before InitializeMaxlovin, so the start-up already works with
        // the fetched values.
        adsManager->isAdmobBanner = AdmobBanner;
        adsManager->isAdmobMedium = AdmobMediumBanner;
        adsManager->isAdmobInter = AdmobIntertital;
        adsManager->isAdmobRewarded = AdmobRewarded;
        adsManager->isAdmobAppOpen = AdmobAppOpen;
        adsManager->InitializeMaxlovin();
    }
    engine::Log::Info("Fetched value for 'someKey': " + config.GetString("someKey", "defaultValue"));
    // Set before the event, so listeners that ask Fetched() get true. Both steps also happen when
    // no adsManager is set, because the fields themselves are valid by then.
    fetched_ = true;
    FetchApplied.Invoke();
}

} // namespace game
