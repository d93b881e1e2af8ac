#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The rating panel: five stars lit up to the rating, thanks for low ratings and the
// store page for high ones, and feedback mail, Wi-Fi settings and a text share handed
// to Android. The rating is kept in "Rating" and shown again at the next start.
class RateUs : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> ThanksBtn;
    engine::Ref<engine::GameObject> VisitBtn;
    int rating = 0;
    std::string ActiveSprite;
    std::string DullSprite;
    std::string RateUsLink;
    // Where feedback goes and the listing the share points at (its id is the app's).
    std::string emailAddress = "feedback@catmischief.example.org";
    std::string storeListing = "https://store.example.org/apps/details?id=";

    static constexpr const char* kSubject = "Tobrelle Feedback";
    static constexpr const char* kBody = "Please Type Your Feedback!";
    static constexpr const char* kShareText = "Check out This Amazing Game. I played it and Enjoyed it. You have to try this now...";
    static constexpr const char* kShareTitle = "Share Game With Friends...";

    void Start() override;
    void GiveRating(int r);
    void Visit();
    void Email();
    void SendEmail(const std::string& emailAddress, const std::string& emailTitle, const std::string& emailBody);
    void OpenWiFiSettings();
    void ShareGameButton();

    static void Register(engine::TypeRegistry& r);

private:
    // Runs one button's Android work; a failing call is logged and the panel stays usable.
    template <class F>
    void Android(const char* what, F&& work);
};

} // namespace game
