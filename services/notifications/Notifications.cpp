/*
 * Keeps notification channels and scheduled reminders in one process-wide state, and mirrors the
 * reminders to a tab-separated text file in the sandbox data folder. Sending or cancelling changes
 * the list in memory, then rewrites the whole file; Reset empties the state and reads the file
 * back. Channels are not written to the file, so they must be registered again after a Reset.
 * Serialize and Parse handle the text format without touching the state. Reminders are only stored
 * and listed here, not fired.
 */
#include "services/notifications/Notifications.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "services/analytics/Analytics.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {
constexpr const char* kFile = "notifications.txt";
// Starts with '#', so Parse skips it like any other comment line; the version in it is not
// checked.
constexpr const char* kHeader = "# catgame pending notifications v1";

struct State {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
};
// Built on first use, so a call made during static initialisation elsewhere still finds a ready
// state.
State& St() {
    static State s;
    return s;
}

// Tabs and line breaks inside a field would split it: escape them.
std::string Escape(const std::string& s) {
    // The backslash is doubled as well, so a title holding a real backslash followed by t comes
    // back as those two characters and not as a tab.
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}
// Reverses Escape. Fails on a backslash at the very end or before an unknown letter, and out then
// holds only the part decoded so far.
bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return false;
        char c = s[i];
        if (c == '\\') out += '\\';
        else if (c == 't') out += '\t';
        else if (c == 'n') out += '\n';
        else if (c == 'r') out += '\r';
        else return false;
    }
    return true;
}
// The whole string must be one finite number: "12abc" fails because stod uses only 2 of its 5
// characters, and "inf" or "nan" fail the finite test. Both exceptions stod throws, for no number
// and for out of range, are logic errors. On failure out may already have been changed.
bool Number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::logic_error&) {
        return false;
    }
}

void Save() {
    std::string path = Sandbox::FilePath(kFile);
    // Without a data folder the reminders live in memory only.
    if (path.empty()) return;
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    out << Notifications::Serialize(St().scheduled);
    if (!out) engine::Log::Error("notifications: cannot write " + path);
}

void Load() {
    std::string path = Sandbox::FilePath(kFile);
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    // No file is the normal first launch, so it is not reported.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    // The good lines are taken even when others are bad.
    St().scheduled = Notifications::Parse(text.str(), path, errors);
    if (errors.empty()) return;
    for (auto& e : errors) engine::Log::Error("notifications: " + e);
    // The next write keeps only the good lines: set the whole file aside first.
    std::error_code ec;
    std::filesystem::copy_file(path, path + ".bad", std::filesystem::copy_options::overwrite_existing, ec);
    engine::Log::Warning("notifications: the unreadable file is kept as " + path + ".bad");
}
} // namespace

// Writes the seven fields in the order Parse expects, with "-" for a reminder that does not
// repeat. Only the text fields need escaping.
std::string Notifications::Serialize(const std::vector<LocalNotification>& list) {
    std::string out = std::string(kHeader) + "\n";
    for (auto& n : list)
        out += Analytics::JsonNumber(n.fireTime) + "\t" + (n.repeatInterval ? Analytics::JsonNumber(*n.repeatInterval) : "-") + "\t" +
               Escape(n.channel) + "\t" + Escape(n.smallIcon) + "\t" + Escape(n.largeIcon) + "\t" + Escape(n.title) + "\t" +
               Escape(n.text) + "\n";
    return out;
}

std::vector<LocalNotification> Notifications::Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    std::vector<LocalNotification> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Accepts files saved with Windows line ends. No field data is lost, since Escape never
        // leaves a raw carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        // Empty fields are kept, so the count stays at seven without icons: two tabs in a row give
        // an empty field, and a tab at the end gives an empty last one.
        for (size_t from = 0;;) {
            size_t tab = line.find('\t', from);
            f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        // The number also counts blank and comment lines, so it matches what an editor shows.
        auto bad = [&](const std::string& what) { errors.push_back(file + ":" + std::to_string(number) + ": " + what); };
        if (f.size() != 7) {
            bad("expected 7 tab-separated fields, got " + std::to_string(f.size()));
            continue;
        }
        LocalNotification n;
        double repeat = 0;
        if (!Number(f[0], n.fireTime)) {
            bad("the fire time '" + f[0] + "' is not a number");
            continue;
        }
        if (f[1] != "-") {
            if (!Number(f[1], repeat) || repeat <= 0) {
                bad("the repeat interval '" + f[1] + "' is not a positive number or -");
                continue;
            }
            n.repeatInterval = repeat;
        }
        if (!Unescape(f[2], n.channel) || !Unescape(f[3], n.smallIcon) || !Unescape(f[4], n.largeIcon) ||
            !Unescape(f[5], n.title) || !Unescape(f[6], n.text)) {
            bad("a field has a broken \\ escape");
            continue;
        }
        out.push_back(std::move(n));
    }
    return out;
}

void Notifications::RegisterChannel(const NotificationChannel& c) {
    Sandbox::Record("notifications", "op", "RegisterChannel", {{"id", c.id}, {"name", c.name}, {"importance", std::to_string(c.importance)}});
    // Registering an id again replaces the old channel and moves it to the end of the list.
    std::erase_if(St().channels, [&](const NotificationChannel& x) { return x.id == c.id; });
    St().channels.push_back(c);
}

void Notifications::SendNotification(const LocalNotification& n, const std::string& channelId) {
    Sandbox::Record("notifications", "op", "SendNotification",
                    {{"channel", channelId}, {"title", n.title}, {"fire_time", Analytics::JsonNumber(n.fireTime)},
                     {"repeat", n.repeatInterval ? Analytics::JsonNumber(*n.repeatInterval) : "none"}});
    LocalNotification kept = n;
    // The channelId argument wins over whatever channel the caller left in n. Equal reminders are
    // not merged: sending one twice keeps two.
    kept.channel = channelId;
    St().scheduled.push_back(std::move(kept));
    Save();
}

void Notifications::CancelAllNotifications() {
    Sandbox::Record("notifications", "op", "CancelAllNotifications");
    St().scheduled.clear();
    Save();
}

std::vector<LocalNotification> Notifications::Scheduled() { return St().scheduled; }
std::vector<NotificationChannel> Notifications::Channels() { return St().channels; }

std::string Notifications::Describe() {
    std::ostringstream out;
    out << "pending notifications: " << St().scheduled.size() << "\n";
    // Times are shown relative to now: a fire time 60.4 s ahead reads 60, and one already past
    // reads negative.
    double now = engine::Clock::UtcSeconds();
    for (auto& n : St().scheduled)
        out << "  \"" << n.title << "\" / \"" << n.text << "\" on " << n.channel << ", first in "
            << Analytics::JsonNumber(std::round(n.fireTime - now)) << " s"
            << (n.repeatInterval ? ", every " + Analytics::JsonNumber(*n.repeatInterval) + " s" : ", once") << "\n";
    return out.str();
}

void Notifications::Reset() {
    // Must come before Load, which returns early when there is no file and would leave the old
    // reminders in place.
    St() = State{};
    Load();
}

} // namespace services
