/*
 * Takes the player from the first launch to the menu, runs the consent SDK's form and animates a
 * loading screen. Consent::Start chooses between the consent pages and the splash through two
 * virtual methods, which AdsConsentFirstController overrides to put a longer row of timed pages in
 * between. Buttons and delayed calls by name move those pages on. GDPRS works apart from them as a
 * chain of SDK callbacks: update, load, show, then load again. Both the short form's OK button and
 * a closed SDK form end in ReportConsent. LoadingImageAnimator runs on its own timers and depends
 * on none of this.
 */
#include "game/ads/Consent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/PrefKeys.h"
#include "services/consent/ConsentSdk.h"

namespace game {
namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
// The player's answer as it now stands goes to the mediation SDK.
void ReportConsent() {
    if (Ads_Manager::instance) Ads_Manager::instance->UpdateUserConsent();
}
} // namespace

// ---- the short form

void Consent::Start() {
    engine::Time::SetTimeScale(1);
    // The key reads 0 until Okbutton stores 1, so a player who quits on the panel sees it again at
    // the next launch.
    if (engine::Prefs::GetInt(keys::ConsentAd, 0) != 0) {
        UserSplashScreen();
        return;
    }
    LoadConsent();
}

void Consent::LoadConsent() {
    Show(userSplash, false);
    Show(consentadPanel, true);
}

void Consent::Okbutton() {
    // Stored before ReportConsent, so whatever that call sets off finds the answer already saved.
    engine::Prefs::SetInt(keys::ConsentAd, 1);
    ReportConsent();
    UserSplashScreen();
}

void Consent::UserSplashScreen() {
    Show(userSplash, true);
    Show(consentadPanel, false);
    // Ends a fill left from an earlier call, so that two fills never run on the same bar.
    fill_.Kill();
    if (!fillBar) {
        // No bar in the scene: the menu still comes when the bar would have been full.
        Invoke("MainMenu", 7);
        return;
    }
    // The menu hangs on the end of the fill here and on Invoke only when there is no bar, so one
    // call loads it by one route, after 7 s either way.
    fill_ = engine::DOFillAmount(fillBar.Get(), 1, 7);
    fill_.OnComplete(this, [this] { MainMenu(); });
}

void Consent::MainMenu() { engine::SceneManager::LoadScene(kMenuIndex); }

bool Consent::OpenLink(const std::string& link, const char* what) {
    if (link.empty()) {
        engine::Log::Warning(std::string("The ") + what + " link is not set yet; nothing opened");
        return false;
    }
    if (!StartsWithNoCase(link, "http://") && !StartsWithNoCase(link, "https://")) {
        engine::Log::Warning(std::string("The ") + what + " link is not a web link; nothing opened: " + link);
        return false;
    }
    engine::Application::OpenURL(link);
    return true;
}

void Consent::PrivacyOpen() {
    auto* remote = RemoteConfigurationSetting::instance.Get();
    if (!remote) {
        engine::Log::Warning("No remote configuration yet; the privacy link cannot be opened");
        return;
    }
    // The remote object can exist before its values have been fetched. The link may then still be
    // empty, and OpenLink refuses it with a warning.
    PrivacyLink = remote->PrivacyLink;
    OpenLink(PrivacyLink, "privacy");
}

void Consent::Register(engine::TypeRegistry& r) {
    r.Add<Consent>("Consent")
        .Field("userSplash", &Consent::userSplash)
        .Field("consentadPanel", &Consent::consentadPanel)
        .Field("PrivacyLink", &Consent::PrivacyLink)
        .Field("fillBar", &Consent::fillBar)
        .Method("Okbutton", &Consent::Okbutton)
        .Method("PrivacyOpen", &Consent::PrivacyOpen)
        .Method("MainMenu", &Consent::MainMenu);
}

// ---- the full form

void AdsConsentFirstController::LoadConsent() {
    // Replaces the short form's immediate panel: the preloading page stays for 7 s, then
    // delayconsent swaps in the consent panel.
    Show(userSplash, false);
    Show(Preloading, true);
    Invoke("delayconsent", 7);
}

void AdsConsentFirstController::delayconsent() {
    Show(Preloading, false);
    Show(consentadPanel, true);
}

// Only turns the pages: the loading page shows for 6 s, then avatar selection. Saving the answer
// is the work of the inherited Okbutton, which goes on to this class's UserSplashScreen.
void AdsConsentFirstController::ConsentOK() {
    Show(consentadPanel, false);
    Show(AfterConscentLoading, true);
    Invoke("delayConsentOK", 6);
}

void AdsConsentFirstController::delayConsentOK() {
    Show(AfterConscentLoading, false);
    Show(AvatarSelection, true);
}

void AdsConsentFirstController::AvatarOK() {
    Show(AvatarSelection, false);
    // The next page is already in place before the ad is asked for, so the player comes back to it
    // afterwards.
    Show(ProfileSelection, true);
    FirstAd();
}

// Leaves the profile page up and asks for the second ad 1 s later; UserSplashScreen is what hides
// the page.
void AdsConsentFirstController::ProfileOK() { Invoke("SecondAd", 1); }

void AdsConsentFirstController::FirstAd() {
    if (Ads_Manager::instance) Ads_Manager::instance->FirstMenuAd();
}

void AdsConsentFirstController::SecondAd() {
    if (Ads_Manager::instance) Ads_Manager::instance->SecondMenuAd();
}

void AdsConsentFirstController::UserSplashScreen() {
    // The pages are over: a page step still pending must not bring a page back over the splash.
    CancelInvoke("delayconsent");
    CancelInvoke("delayConsentOK");
    Show(AvatarSelection, false);
    Show(Preloading, false);
    Show(ProfileSelection, false);
    Show(userSplash, true);
    Show(consentadPanel, false);
    fill_.Kill();
    cat_.Kill();
    if (fillBar) fill_ = engine::DOFillAmount(fillBar.Get(), 1, 6);
    if (CatLoading) cat_ = engine::DOAnchorPosX(CatLoading.Get(), 450, 6, false);
    // The menu does not wait for either tween here, so it comes even without a bar or a cat. Both
    // tweens end at 6 s, which leaves the full bar standing for 1 s.
    Invoke("MainMenu", 7);
}

void AdsConsentFirstController::MoreGamesOpen() {
    auto* remote = RemoteConfigurationSetting::instance.Get();
    if (!remote) {
        engine::Log::Warning("No remote configuration yet; the more-games link cannot be opened");
        return;
    }
    OpenLink(remote->MoreLink, "more-games");
}

// Consent is given as the base type, so only the members added by this class are listed.
void AdsConsentFirstController::Register(engine::TypeRegistry& r) {
    r.Add<AdsConsentFirstController, Consent>("AdsConsentFirstController")
        .Field("CatLoading", &AdsConsentFirstController::CatLoading)
        .Field("Preloading", &AdsConsentFirstController::Preloading)
        .Field("AfterConscentLoading", &AdsConsentFirstController::AfterConscentLoading)
        .Field("AvatarSelection", &AdsConsentFirstController::AvatarSelection)
        .Field("ProfileSelection", &AdsConsentFirstController::ProfileSelection)
        .Method("ConsentOK", &AdsConsentFirstController::ConsentOK)
        .Method("AvatarOK", &AdsConsentFirstController::AvatarOK)
        .Method("ProfileOK", &AdsConsentFirstController::ProfileOK)
        .Method("MoreGamesOpen", &AdsConsentFirstController::MoreGamesOpen)
        .Method("FirstAd", &AdsConsentFirstController::FirstAd)
        .Method("SecondAd", &AdsConsentFirstController::SecondAd)
        .Method("delayconsent", &AdsConsentFirstController::delayconsent)
        .Method("delayConsentOK", &AdsConsentFirstController::delayConsentOK);
}

// ---- the consent SDK

void GDPRS::Start() {
    services::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.debugSettings.geography = services::DebugGeography::EEA;
    request.debugSettings.testDeviceHashedIds = {kTestDeviceHashedId};
    // The SDK may answer after this object is destroyed. Each callback in the chain therefore
    // holds a Ref and tests it before calling back in.
    engine::Ref<GDPRS> self(this);
    services::ConsentInformation::Update(
        request, [self](std::optional<services::FormError> e) {
            if (self) self->OnConsentInfoUpdated(e);
        },
        this);
}

// An error ends the chain here, and so does an SDK that has no form to offer.
void GDPRS::OnConsentInfoUpdated(const std::optional<services::FormError>& error) {
    if (error) {
        engine::Log::Error("Consent information update failed: " + error->message);
        return;
    }
    if (services::ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRS::LoadConsentForm() {
    engine::Ref<GDPRS> self(this);
    services::ConsentForm::Load(
        [self](std::shared_ptr<services::ConsentForm> form, std::optional<services::FormError> e) {
            if (self) self->OnLoadConsentForm(std::move(form), e);
        },
        this);
}

void GDPRS::OnLoadConsentForm(std::shared_ptr<services::ConsentForm> form, const std::optional<services::FormError>& error) {
    if (error) {
        engine::Log::Error("Consent form failed to load: " + error->message);
        return;
    }
    // Kept in a member so that the form outlives this call while it is on screen. If consent is
    // not Required, the form stays loaded but is not shown.
    _consentForm = std::move(form);
    if (!_consentForm || services::ConsentInformation::GetConsentStatus() != services::ConsentStatus::Required) return;
    engine::Ref<GDPRS> self(this);
    _consentForm->Show(
        [self](std::optional<services::FormError> e) {
            if (self) self->OnShowForm(e);
        },
        this);
}

void GDPRS::OnShowForm(const std::optional<services::FormError>& error) {
    if (error) {
        engine::Log::Error("Consent form failed to show: " + error->message);
        return;
    }
    // After a form closes without error the answer is passed on and the next form is loaded. The
    // chain stops in OnLoadConsentForm, which shows that form only if the status is still
    // Required.
    ReportConsent();
    LoadConsentForm();
}

void GDPRS::Register(engine::TypeRegistry& r) { r.Add<GDPRS>("GDPRS").Method("LoadConsentForm", &GDPRS::LoadConsentForm); }

// ---- loading-screen animator

void LoadingImageAnimator::OnEnable() {
    // Every enable starts the animation over, so a reused loading screen does not open half full.
    frameTimer = loadTimer = fadeTimer = 0;
    currentIndex = 0;
    isFading = false;
    if (!frames.empty() && targetImage) {
        targetImage->sprite = frames[0];
        targetImage->color = engine::Color(1, 1, 1, 1);
    }
    if (progressFillImage) progressFillImage->SetFillAmount(0);
    if (percentageText) percentageText->SetText("0%");
}

void LoadingImageAnimator::Update() {
    float dt = engine::Time::deltaTime();
    if (!frames.empty()) {
        frameTimer += dt;
        if (frameTimer >= frameTime) {
            // Set to zero, not lowered by frameTime, so an update moves at most one sprite and
            // extra time is dropped. With frameTime 0.3 and updates of 0.25 s, the sprite changes
            // at 0.5 s.
            frameTimer = 0;
            // Wraps to the start: with 3 frames, index 2 is followed by 0. A single frame follows
            // itself and just fades in again.
            currentIndex = (currentIndex + 1) % int(frames.size());
            if (targetImage) targetImage->sprite = frames[size_t(currentIndex)];
            fadeTimer = 0;
            isFading = true;
        }
        if (isFading) {
            fadeTimer += dt;
            // The fade takes its first step in the same update as the sprite change. With fadeTime
            // 0.2 and dt 0.05 the alpha goes about 0.25, 0.5, 0.75, 1. A fadeTime of 0 or less
            // gives full alpha at once and avoids the division.
            float a = fadeTime > 0 ? std::clamp(fadeTimer / fadeTime, 0.0f, 1.0f) : 1.0f;
            if (targetImage) targetImage->color = engine::Color(1, 1, 1, a);
            if (a >= 1) isFading = false;
        }
    }
    // Without a fill image the percentage text is not updated either.
    if (!progressFillImage) return;
    loadTimer += dt;
    // Purely time based: 1.25 s of a 5 s totalLoadTime gives 0.25 and the text "25%". It stays at
    // 1 once the time is up.
    float fill = totalLoadTime > 0 ? std::clamp(loadTimer / totalLoadTime, 0.0f, 1.0f) : 1.0f;
    progressFillImage->SetFillAmount(fill);
    if (percentageText) percentageText->SetText(Percent(fill));
}

std::string LoadingImageAnimator::Percent(float fill) {
    // Converting NaN or infinity to int is undefined, so both count as 0. Ties go to the even
    // number in the default rounding mode: 0.125 gives "12%" and 0.375 gives "38%".
    if (!std::isfinite(fill)) fill = 0;
    return std::to_string(int(std::nearbyint(double(fill) * 100.0))) + "%";
}

void LoadingImageAnimator::Register(engine::TypeRegistry& r) {
    r.Add<LoadingImageAnimator>("LoadingImageAnimator")
        .Field("targetImage", &LoadingImageAnimator::targetImage)
        .Field("frames", &LoadingImageAnimator::frames)
        .Field("frameTime", &LoadingImageAnimator::frameTime)
        .Field("fadeTime", &LoadingImageAnimator::fadeTime)
        .Field("progressFillImage", &LoadingImageAnimator::progressFillImage)
        .Field("percentageText", &LoadingImageAnimator::percentageText)
        .Field("totalLoadTime", &LoadingImageAnimator::totalLoadTime);
}

} // namespace game
