/*
 * Plays the consent flow from the sandbox profile: an information update, then loading a form,
 * then showing it. Update has to succeed first, because until then the status is Unknown and no
 * form counts as available. Requests are logged at once, while results go through Sandbox::Answer
 * after the profile's latency. Showing a form parks its dismissal callback in the shared State;
 * ConsentDialog::Answer takes it out, stores the answer in memory and in a small text file, and
 * then calls it.
 */
#include "services/consent/ConsentSdk.h"

#include <fstream>

#include "services/sandbox/Sandbox.h"
#include "services/sandbox/SdkEvent.h"

namespace services {
namespace {

constexpr const char* kService = "consent";

struct State {
    // Set by an update that ends without an error; a later failed update does not clear it.
    bool updated = false;
    std::optional<ConsentStatus> answered; // remembered across launches in the data folder
    bool agreed = false;
    bool loaded = false;
    std::function<void(std::optional<FormError>)> pending; // the form on screen
};
State& St() {
    static State s;
    return s;
}

std::string StatePath() { return Sandbox::FilePath("consent_state.txt"); }

// A missing file or any other word leaves the state alone, so an answer given earlier in the
// session survives. The word "declined" gives Obtained with agreed false.
void LoadRemembered() {
    std::string path = StatePath();
    if (path.empty()) return;
    std::ifstream in(path);
    std::string word;
    if (in >> word && (word == "agreed" || word == "declined")) {
        St().answered = ConsentStatus::Obtained;
        St().agreed = word == "agreed";
    }
}

void Remember(bool agreed) {
    St().answered = ConsentStatus::Obtained;
    St().agreed = agreed;
    // Memory is updated before the path is checked, so without a data folder the answer still
    // holds until a reset.
    std::string path = StatePath();
    if (path.empty()) return;
    std::ofstream out(path, std::ios::trunc);
    out << (agreed ? "agreed" : "declined") << "\n";
}

double Latency() { return Sandbox::Profile().consent.latency; }

} // namespace

void ConsentInformation::Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> onUpdated,
                                const engine::Object* owner) {
    Sandbox::Record(kService, "op", "Update",
                    {{"under_age", request.tagForUnderAgeOfConsent ? "true" : "false"},
                     {"debug_geography", std::to_string(int(request.debugSettings.geography))},
                     {"test_devices", std::to_string(request.debugSettings.testDeviceHashedIds.size())}});
    auto cb = Guarded(owner, std::move(onUpdated));
    Sandbox::Answer(Latency(), [cb] {
        // The profile is read when the answer is due, so a change made during the wait counts.
        auto& p = Sandbox::Profile().consent;
        std::optional<FormError> error;
        if (!p.updateError.empty()) error = FormError{1, p.updateError};
        else {
            St().updated = true;
            LoadRemembered();
        }
        Sandbox::Record(kService, "event", "Updated", {{"error", error ? error->message : ""}});
        if (cb) cb(error);
    });
}

bool ConsentInformation::IsConsentFormAvailable() { return St().updated && Sandbox::Profile().consent.formAvailable; }

ConsentStatus ConsentInformation::GetConsentStatus() {
    if (!St().updated) return ConsentStatus::Unknown;
    // A given answer outranks the profile's status.
    if (St().answered) return *St().answered;
    return Sandbox::Profile().consent.status;
}

bool ConsentInformation::UserAgreed() {
    ConsentStatus s = GetConsentStatus();
    return s == ConsentStatus::NotRequired || (s == ConsentStatus::Obtained && St().agreed);
}

void ConsentInformation::ResetForTests() { St() = State{}; }

void ConsentForm::Load(LoadCallback callback, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "LoadForm");
    auto cb = Guarded(owner, std::move(callback));
    Sandbox::Answer(Latency(), [cb] {
        auto& p = Sandbox::Profile().consent;
        if (!p.loadError.empty() || !ConsentInformation::IsConsentFormAvailable()) {
            FormError e{2, p.loadError.empty() ? "No form is available." : p.loadError};
            Sandbox::Record(kService, "event", "FormLoaded", {{"error", e.message}});
            if (cb) cb(nullptr, e);
            return;
        }
        Sandbox::Record(kService, "event", "FormLoaded");
        if (cb) cb(std::make_shared<ConsentForm>(), std::nullopt);
    });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed, const engine::Object* owner) {
    Sandbox::Record(kService, "op", "ShowForm");
    auto cb = Guarded(owner, std::move(onDismissed));
    auto& p = Sandbox::Profile().consent;
    if (!p.showError.empty() || St().pending) {
        FormError e{3, p.showError.empty() ? "A form is already showing." : p.showError};
        Sandbox::Answer(Latency(), [cb, e] {
            Sandbox::Record(kService, "event", "FormDismissed", {{"error", e.message}});
            if (cb) cb(e);
        });
        return;
    }
    // A non-empty `pending` is also the sign that a form is up, so a missing callback is replaced
    // by one that does nothing.
    St().pending = cb ? cb : [](std::optional<FormError>) {};
    // With "ask" the form waits for ConsentDialog::Answer; "accept" agrees by itself, and any
    // other value declines.
    if (p.answer != "ask") {
        bool agree = p.answer == "accept";
        Sandbox::Answer(Latency(), [agree] { ConsentDialog::Answer(agree); });
    }
}

bool ConsentDialog::Showing() { return bool(St().pending); }

bool ConsentDialog::Answer(bool agree) {
    if (!St().pending) return false;
    // The slot is emptied before the callback runs, so the callback can show another form without
    // being told that one is already up.
    auto cb = std::move(St().pending);
    St().pending = nullptr;
    Remember(agree);
    Sandbox::Record(kService, "event", "FormDismissed", {{"answer", agree ? "agreed" : "declined"}});
    cb(std::nullopt);
    return true;
}

// Clears memory only. The file stays, and the next successful update reads it back.
void ResetConsent() { St() = State{}; }

} // namespace services
