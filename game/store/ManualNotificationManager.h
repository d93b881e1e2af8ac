#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Keeps exactly one repeating reminder with the device: picked at random from the scene's
// lists, first an hour after the start or the last loss of focus, then every six hours.
class ManualNotificationManager : public engine::Component {
public:
    std::vector<std::string> Titles;
    std::vector<std::string> Body;
    std::string ShowTitle;
    std::string ShowBody;

    static constexpr const char* kChannel = "default_channel";
    static constexpr double kFirstAfter = 3600;      // seconds
    static constexpr double kRepeatEvery = 6 * 3600; // seconds

    void Start() override;
    void OnApplicationFocus(bool focus) override;

    void RequestAuthorization();
    void RegisterNotificationChannel();
    void SelectNotification();
    void SendRepeatedNotification(const std::string& title, const std::string& text, double timeDelayFromNow,
                                  std::optional<double> repeatInterval = std::nullopt);
    void SendNotification(const std::string& title, const std::string& text, int fireTimeinHours);

    static void Register(engine::TypeRegistry& r);
};

} // namespace game
