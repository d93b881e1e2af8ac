#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/sandbox/SandboxProfile.h"

namespace engine {
class Object;
}

namespace services {

// Stand-in for the user-consent SDK: information update, form availability,
// load and show of the consent form, and the consent status.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };
struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};
struct FormError {
    int code = 0;
    std::string message;
};

class ConsentForm {
public:
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
    static void Load(LoadCallback callback, const engine::Object* owner = nullptr);
    // The dismissal callback comes once the player has answered (or the show failed).
    void Show(std::function<void(std::optional<FormError>)> onDismissed, const engine::Object* owner = nullptr);
};

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> onUpdated,
                       const engine::Object* owner = nullptr);
    static bool IsConsentFormAvailable();
    static ConsentStatus GetConsentStatus();
    // Whether the player agreed in the last answered form (status Obtained says only that they answered).
    static bool UserAgreed();
    static void ResetForTests();
};

// The form on screen waiting for the player (the desktop dialog, the runner's "consent" command).
class ConsentDialog {
public:
    static bool Showing();
    // Answers the form on screen; false when none is up.
    static bool Answer(bool agree);
};

void ResetConsent();

} // namespace services
