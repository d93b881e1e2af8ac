#pragma once
#include <optional>
#include <string>
#include <vector>

namespace services {

// Stand-in for the local notifications service: channels and scheduled (optionally
// repeating) reminders, kept in <data dir>/notifications.txt like a phone keeps them.
struct NotificationChannel {
    std::string id, name, description;
    int importance = 4; // high
};
struct LocalNotification {
    std::string title, text, smallIcon, largeIcon;
    double fireTime = 0;                  // UTC seconds
    std::optional<double> repeatInterval; // seconds
};

class Notifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    static void SendNotification(const LocalNotification& n, const std::string& channelId);
    static void CancelAllNotifications();
    static std::vector<LocalNotification> Scheduled();
    static std::vector<NotificationChannel> Channels();
    static void Reset();
};

} // namespace services
