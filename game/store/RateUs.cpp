/*
 * Backs the rating panel and its links out of the game. GiveRating paints the stars, picks which
 * button to offer and stores the choice, which Start reads back. Visit opens a web link, while
 * mail, Wi-Fi settings and sharing build Android intents through the Java bridge, each inside the
 * Android wrapper that turns a Java exception into a log line.
 */
#include "game/store/RateUs.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "game/core/PrefKeys.h"
#include "services/bridge/AndroidBridge.h"

namespace game {

using services::AndroidJavaClass;
using services::AndroidJavaObject;
using services::JavaValue;

void RateUs::Register(engine::TypeRegistry& r) {
    r.Add<RateUs>("RateUs")
        .Field("stars", &RateUs::stars)
        .Field("ThanksBtn", &RateUs::ThanksBtn)
        .Field("VisitBtn", &RateUs::VisitBtn)
        .Field("rating", &RateUs::rating)
        .Field("ActiveSprite", &RateUs::ActiveSprite)
        .Field("DullSprite", &RateUs::DullSprite)
        .Field("RateUsLink", &RateUs::RateUsLink)
        .Field("emailAddress", &RateUs::emailAddress)
        .Field("storeListing", &RateUs::storeListing)
        .Method("GiveRating", &RateUs::GiveRating)
        .Method("Visit", &RateUs::Visit)
        .Method("Email", &RateUs::Email)
        .Method("OpenWiFiSettings", &RateUs::OpenWiFiSettings)
        .Method("ShareGameButton", &RateUs::ShareGameButton);
}

void RateUs::Start() {
    rating = engine::Prefs::GetInt(keys::Rating, 0);
    // Replays the stored rating to paint the panel. With nothing stored this is GiveRating(0),
    // which leaves stars and buttons as the scene set them.
    GiveRating(rating);
}

void RateUs::GiveRating(int r) {
    if (r >= 1) {
        for (size_t i = 0; i < stars.size(); ++i) {
            // An empty entry or one without an Image is skipped but still counts as a position, so
            // the stars after it keep their number.
            engine::Image* image = stars[i] ? stars[i]->GetComponent<engine::Image>() : nullptr;
            if (!image) continue;
            image->sprite = DullSprite;
            // Index i is star i + 1: a rating of 3 lights indices 0, 1 and 2, and the rest keep
            // the dull sprite set just above.
            if (int(i) + 1 <= r) image->sprite = ActiveSprite;
        }
        // Exactly one of the two buttons is shown: 3 stars give ThanksBtn, 4 give VisitBtn.
        if (ThanksBtn) ThanksBtn->SetActive(r <= 3);
        if (VisitBtn) VisitBtn->SetActive(r > 3);
    }
    rating = r;
    engine::Prefs::SetInt(keys::Rating, r);
}

void RateUs::Visit() {
    // Without a network the press does nothing.
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable)
        engine::Application::OpenURL(RateUsLink);
}

void RateUs::Email() { SendEmail(emailAddress, kSubject, kBody); }

// Runs work at once, so the callers' lambdas may capture locals by reference. Only Java bridge
// exceptions are caught; what names the feature in the log.
template <class F>
void RateUs::Android(const char* what, F&& work) {
    try {
        work();
    } catch (const services::AndroidJavaException& e) {
        engine::Log::Error(std::string("RateUs: ") + what + " is not available on this device: " + e.what());
    }
}

void RateUs::SendEmail(const std::string& address, const std::string& title, const std::string& body) {
    Android("the feedback mail", [&] {
        AndroidJavaClass intentClass("android.content.Intent");
        auto intent = std::make_shared<AndroidJavaObject>("android.content.Intent",
                                                          std::vector<JavaValue>{intentClass.GetStaticString("ACTION_SENDTO")});
        // ACTION_SENDTO with a bare mailto: address limits the choice to mail apps; the recipient
        // travels in EXTRA_EMAIL instead.
        JavaValue uri = AndroidJavaClass("android.net.Uri").CallStatic("parse", {std::string("mailto:")});
        intent->Call("setData", {uri});
        intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_SUBJECT"), title});
        // Android expects EXTRA_EMAIL to be a string array, hence a vector even for one address.
        intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_EMAIL"), std::vector<std::string>{address}});
        intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_TEXT"), body});
        AndroidJavaClass player(services::AndroidBridge::kPlayerClass);
        // Starting from the current activity, not from an application context, avoids the need for
        // a new-task flag.
        auto activity = player.GetStaticObject("currentActivity");
        activity->Call("startActivity", {intent});
        // The bridge references go with their scope.
    });
}

void RateUs::OpenWiFiSettings() {
    Android("the Wi-Fi settings screen", [&] {
        auto activity = AndroidJavaClass(services::AndroidBridge::kPlayerClass).GetStaticObject("currentActivity");
        // The action is given as its literal string, so no Java constant has to be looked up.
        auto intent = std::make_shared<AndroidJavaObject>("android.content.Intent",
                                                          std::vector<JavaValue>{std::string("android.settings.WIFI_SETTINGS")});
        activity->Call("startActivity", {intent});
    });
}

void RateUs::ShareGameButton() {
    Android("sharing", [&] {
        AndroidJavaClass intentClass("android.content.Intent");
        auto intent = std::make_shared<AndroidJavaObject>("android.content.Intent");
        intent->Call("setAction", {intentClass.GetStaticString("ACTION_SEND")});
        // The app identifier is appended directly to storeListing, so that field must already end
        // where the identifier belongs.
        intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_TEXT"),
                                  std::string(kShareText) + "\n" + storeListing + engine::Application::identifier()});
        // Apps are matched by this type; without it plain-text targets would not be found.
        intent->Call("setType", {std::string("text/plain")});
        auto activity = AndroidJavaClass(services::AndroidBridge::kPlayerClass).GetStaticObject("currentActivity");
        // createChooser wraps the intent in a new one that shows the app picker, and that one is
        // started.
        JavaValue chooser = intentClass.CallStatic("createChooser", {intent, std::string(kShareTitle)});
        activity->Call("startActivity", {chooser});
    });
}

} // namespace game
