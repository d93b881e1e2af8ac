/*
 * Schedules a repeating local reminder on Android. Start asks for permission, registers the
 * channel, clears old notifications and picks a title and body pair; each loss of focus clears and
 * picks again. SelectNotification chooses the texts, and SendRepeatedNotification turns them into
 * a notification with an absolute fire time.
 */
#include "game/store/ManualNotificationManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "services/notifications/Notifications.h"

namespace game {

namespace {
constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

// A stream of its own, so a reminder pick does not shift the game's own random choices;
// still repeatable under a fixed seed.
engine::RandomSource& Picks() {
    // The seed is stored plus one so that 0 can mean "not seeded yet": seed 0 is kept as 1 and
    // still causes the first InitState. A changed game seed restarts the stream.
    static uint32_t seededWith = 0;
    static engine::RandomSource source;
    if (seededWith != engine::Random::Seed() + 1) {
        seededWith = engine::Random::Seed() + 1;
        // The XOR makes the starting value differ from the game's seed itself, yet depend on
        // nothing else.
        source.InitState(engine::Random::Seed() ^ 0x5EED1234u);
    }
    return source;
}
} // namespace

void ManualNotificationManager::Register(engine::TypeRegistry& r) {
    r.Add<ManualNotificationManager>("ManualNotificationManager")
        .Field("Titles", &ManualNotificationManager::Titles)
        .Field("Body", &ManualNotificationManager::Body)
        .Field("ShowTitle", &ManualNotificationManager::ShowTitle)
        .Field("ShowBody", &ManualNotificationManager::ShowBody)
        .Method("RequestAuthorization", &ManualNotificationManager::RequestAuthorization)
        .Method("RegisterNotificationChannel", &ManualNotificationManager::RegisterNotificationChannel)
        .Method("SelectNotification", &ManualNotificationManager::SelectNotification);
}

void ManualNotificationManager::Start() {
    RequestAuthorization();
    // Comes before the reminder is sent, since Android 8 and later drop a notification whose
    // channel does not exist.
    RegisterNotificationChannel();
    // Reminders of an earlier start (this scene loaded again) would pile up: one at a time.
    services::Notifications::CancelAllNotifications();
    SelectNotification();
}

void ManualNotificationManager::OnApplicationFocus(bool focus) {
    // Only losing focus matters. Replacing the reminder then restarts the countdown, so it is due
    // an hour after the player leaves, not an hour after the start.
    if (focus) return;
    services::Notifications::CancelAllNotifications();
    SelectNotification();
}

void ManualNotificationManager::RequestAuthorization() {
    // The player's answer is not awaited; Start goes on to schedule at once.
    if (!engine::Permission::HasUserAuthorizedPermission(kPermission)) engine::Permission::RequestUserPermission(kPermission);
}

void ManualNotificationManager::RegisterNotificationChannel() {
    services::Notifications::RegisterChannel({kChannel, "Default Channel", "Generic Notifications", 4});
}

void ManualNotificationManager::SelectNotification() {
    // Pairs only as far as both lists go; scene data may leave one short or empty.
    size_t pairs = std::min(Titles.size(), Body.size());
    // Callers have already cancelled the old reminder, so returning here leaves none scheduled.
    if (pairs == 0) {
        engine::Log::Warning("ManualNotificationManager on '" + gameObject()->Path() + "': " +
                             (Titles.empty() ? "Titles" : "Body") + " is empty; no reminder is scheduled");
        return;
    }
    if (Body.size() < Titles.size())
        engine::Log::Warning("ManualNotificationManager on '" + gameObject()->Path() + "': Body has " + std::to_string(Body.size()) +
                             " entries for " + std::to_string(Titles.size()) + " titles; only the paired ones are picked");
    // With 5 titles and 3 bodies pairs is 3, and the same index serves both lists so that a title
    // keeps its own body.
    int i = Picks().Range(0, int(pairs));
    ShowTitle = Titles[size_t(i)];
    ShowBody = Body[size_t(i)];
    SendRepeatedNotification(ShowTitle, ShowBody, kFirstAfter, kRepeatEvery);
}

void ManualNotificationManager::SendRepeatedNotification(const std::string& title, const std::string& text, double timeDelayFromNow,
                                                         std::optional<double> repeatInterval) {
    services::LocalNotification n;
    n.title = title;
    n.text = text;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    // An absolute time in UTC seconds: the default first reminder falls at now + 3600 and repeats
    // every 21600.
    n.fireTime = engine::Clock::UtcSeconds() + timeDelayFromNow;
    n.repeatInterval = repeatInterval;
    services::Notifications::SendNotification(n, kChannel);
}

void ManualNotificationManager::SendNotification(const std::string& title, const std::string& text, int fireTimeinHours) {
    // Hours become seconds, so 2 gives 7200; nullopt makes it a single notification without
    // repeats.
    SendRepeatedNotification(title, text, double(fireTimeinHours) * 3600.0, std::nullopt);
}

} // namespace game
