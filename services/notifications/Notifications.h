#pragma once
#include <optional>
#include <string>
#include <vector>

namespace services {

// Stand-in for the local notifications service: channels and scheduled (optionally
// repeating) reminders, kept in <data dir>/notifications.txt like a phone keeps them
// across launches.
struct NotificationChannel {
    std::string id, name, description;
    int importance = 4; // high
};
struct LocalNotification {
    std::string title, text, smallIcon, largeIcon;
    double fireTime = 0;                  // UTC seconds
    std::optional<double> repeatInterval; // seconds
    std::string channel;
};

class Notifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    static void SendNotification(const LocalNotification& n, const std::string& channelId);
    static void CancelAllNotifications();
    static std::vector<LocalNotification> Scheduled();
    static std::vector<NotificationChannel> Channels();
    // One line per pending reminder, for the runner.
    static std::string Describe();
    // Forgets the run's state and reads the pending reminders back from the data folder.
    static void Reset();

    // The file's text and its reading: bad lines are named ("FILE:LINE: what") and skipped.
    static std::string Serialize(const std::vector<LocalNotification>& list);
    static std::vector<LocalNotification> Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);
};

} // namespace services
