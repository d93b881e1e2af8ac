#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeRegistry;
class RectTransform;
}
namespace services {
class ConsentForm;
struct FormError;
}

namespace game {

// The entry scene's first-run controller, short form: the consent panel at once on the
// first launch, then (and on every later launch at once) the splash, whose bar loads the
// menu when it is full.
class Consent : public engine::Component {
public:
    engine::Ref<engine::GameObject> userSplash;
    engine::Ref<engine::GameObject> consentadPanel;
    std::string PrivacyLink;
    engine::Ref<engine::Image> fillBar;

    void Start() override;
    // Stores that the first-run pages are done and shows the splash.
    void Okbutton();
    void PrivacyOpen();

    static constexpr int kMenuIndex = 1;
    static void Register(engine::TypeRegistry& r);
    // Opens only a non-empty http or https link; says why not otherwise.
    static bool OpenLink(const std::string& link, const char* what);

protected:
    virtual void LoadConsent();
    virtual void UserSplashScreen();
    void MainMenu();
    engine::Tween fill_;
};

// The full first-run controller: preloading, consent panel, loading, avatar and profile pages
// (menu interstitial slots 1 and 2), then the splash; the menu 7 s after the splash began.
class AdsConsentFirstController : public Consent {
public:
    engine::Ref<engine::RectTransform> CatLoading;
    engine::Ref<engine::GameObject> Preloading;
    engine::Ref<engine::GameObject> AfterConscentLoading;
    engine::Ref<engine::GameObject> AvatarSelection;
    engine::Ref<engine::GameObject> ProfileSelection;

    void ConsentOK();
    void AvatarOK();
    void ProfileOK();
    void MoreGamesOpen();
    void FirstAd();
    void SecondAd();
    void delayconsent();
    void delayConsentOK();
    void MainMenuStep() { MainMenu(); }

    static void Register(engine::TypeRegistry& r);

protected:
    void LoadConsent() override;
    void UserSplashScreen() override;
    engine::Tween cat_;
};

// Drives the consent SDK: asks for the consent information, and loads and shows the form
// while the status is Required.
class GDPRS : public engine::Component {
public:
    void Start() override;
    void LoadConsentForm();
    static void Register(engine::TypeRegistry& r);
    // The hashed test device given to the SDK's debug settings (a build setting).
    static constexpr const char* kTestDeviceHashedId = "5A3C1E0F9B7D46A2B8C4D1E6F0A93B27";

private:
    void OnConsentInfoUpdated(const std::optional<services::FormError>& error);
    void OnLoadConsentForm(std::shared_ptr<services::ConsentForm> form, const std::optional<services::FormError>& error);
    void OnShowForm(const std::optional<services::FormError>& error);
    std::shared_ptr<services::ConsentForm> _consentForm;
};

// A loading screen: a flipbook of sprites with a fade-in, a timed progress fill and a
// percentage text. It loads nothing itself.
class LoadingImageAnimator : public engine::Component {
public:
    engine::Ref<engine::Image> targetImage;
    std::vector<std::string> frames;
    float frameTime = 0.3f;
    float fadeTime = 0.2f;
    engine::Ref<engine::Image> progressFillImage;
    engine::Ref<engine::Text> percentageText;
    float totalLoadTime = 5;
    int currentIndex = 0;
    float frameTimer = 0;
    float loadTimer = 0;
    float fadeTimer = 0;
    bool isFading = false;

    void OnEnable() override;
    void Update() override;
    // fill x 100, rounded half to even, and "%".
    static std::string Percent(float fill);
    static void Register(engine::TypeRegistry& r);
};

} // namespace game
