#include "services/notifications/Notifications.h"

#include <fstream>

#include "services/sandbox/Sandbox.h"

namespace services {
namespace {
struct State {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
};
State& St() {
    static State s;
    return s;
}
void Save() {
    std::string path = Sandbox::FilePath("notifications.txt");
    if (path.empty()) return;
    std::ofstream out(path, std::ios::trunc);
    for (auto& n : St().scheduled)
        out << n.fireTime << "\t" << (n.repeatInterval ? *n.repeatInterval : 0) << "\t" << n.title << "\t" << n.text << "\n";
}
} // namespace

void Notifications::RegisterChannel(const NotificationChannel& c) {
    Sandbox::Record("notifications", "op", "RegisterChannel", {{"id", c.id}, {"name", c.name}, {"importance", std::to_string(c.importance)}});
    std::erase_if(St().channels, [&](const NotificationChannel& x) { return x.id == c.id; });
    St().channels.push_back(c);
}

void Notifications::SendNotification(const LocalNotification& n, const std::string& channelId) {
    Sandbox::Record("notifications", "op", "SendNotification",
                    {{"channel", channelId}, {"title", n.title}, {"fire_time", std::to_string(n.fireTime)},
                     {"repeat", n.repeatInterval ? std::to_string(*n.repeatInterval) : "none"}});
    St().scheduled.push_back(n);
    Save();
}

void Notifications::CancelAllNotifications() {
    Sandbox::Record("notifications", "op", "CancelAllNotifications");
    St().scheduled.clear();
    Save();
}

std::vector<LocalNotification> Notifications::Scheduled() { return St().scheduled; }
std::vector<NotificationChannel> Notifications::Channels() { return St().channels; }
void Notifications::Reset() { St() = State{}; }

} // namespace services
