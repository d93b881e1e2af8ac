/*
 * Keeps the process-wide host state in one struct and serves it through static getters and
 * setters: opened links, identity strings, focus, memory size, vibrations and permission requests.
 * A link is recorded first, then checked by its form, and goes to the host's callback if it
 * passes. Quit and focus changes are handed to the current world, if there is one. Nothing here
 * takes a lock, so calls from several threads need outside ordering. Reset replaces the whole
 * struct and drops the callback.
 */
#include "engine/platform/Application.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Holds what goes back to start-up values on Reset; a new field with a default initializer here is
// covered without touching Reset.
struct AppState {
    std::vector<std::string> urls;
    std::string identifier = "com.catgame.mischief";
    std::string version = "1.0";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<int> memoryOverride;
    std::optional<int> memoryRead; // /proc/meminfo, read once
    bool memoryTried = false;
    bool focused = true;
    bool runInBackground = false;
    int vibrations = 0;
    std::vector<std::string> permissions;
};

// The function-local static is built on first use, so a call made while other statics are still
// being initialized finds it constructed.
AppState& St() {
    static AppState s;
    return s;
}

} // namespace

void Application::Quit() {
    if (World* w = World::Current()) w->Quit();
    else Log::Warning("Application::Quit with no running world");
}

bool Application::IsSafeUrlScheme(std::string_view url) {
    // A link never holds spaces or control characters; a newline would also split our log line.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += char(std::tolower(static_cast<unsigned char>(c)));
    // At least one character must follow the colon: "mailto:" has its colon at 6 and size 7, so 7
    // < 7 refuses it.
    if (scheme == "mailto") return colon + 1 < url.size();
    if (scheme != "http" && scheme != "https") return false;
    // A web link needs a host: "https://x", not "http:///path".
    if (url.substr(colon + 1, 2) != "//") return false;
    std::string_view rest = url.substr(colon + 3);
    return !rest.empty() && rest.find_first_of("/?#") != 0;
}

void Application::OpenURL(const std::string& url) {
    // Recorded before the check, so OpenedUrls also lists refused links.
    St().urls.push_back(url);
    if (!IsSafeUrlScheme(url)) {
        std::string shown;
        for (char c : url) {
            // A newline is shown as \x0A, which keeps the warning on one line. A space, though
            // refused above, is printed as it is.
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                shown += hex;
            } else {
                shown += c;
            }
        }
        Log::Warning("OpenURL: not handing on '" + shown + "' (only http, https and mailto links open)");
        return;
    }
    Log::Info("OpenURL: " + url);
    if (urlOpener) {
        // An exception derived from std::exception is logged here and does not reach the game code
        // that opened the link.
        try {
            urlOpener(url);
        } catch (const std::exception& e) {
            Log::Error("OpenURL: the host could not open '" + url + "': " + e.what());
        }
    }
}

const std::vector<std::string>& Application::OpenedUrls() { return St().urls; }

const std::string& Application::identifier() { return St().identifier; }
void Application::SetIdentifier(const std::string& id) { St().identifier = id; }
const std::string& Application::version() { return St().version; }
void Application::SetVersion(const std::string& v) { St().version = v; }

NetworkReachability Application::internetReachability() { return St().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { St().reachability = r; }

std::optional<int> Application::ParseMemTotalMb(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // rfind from position 0 tests just the prefix. The first line that has it settles the
        // result, good or bad.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        size_t i = 9;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        long long kb = 0;
        auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), kb);
        // Turns away a missing number, one too large for long long, zero and negatives.
        if (ec != std::errc() || end == line.data() + i || kb <= 0) return std::nullopt;
        std::string_view unit(end, size_t(line.data() + line.size() - end));
        while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
        while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
        if (!unit.empty() && unit != "kB") return std::nullopt;
        // Division rounds down: 16384000 kB gives 16000, and 1000 kB gives 0. The clamp keeps the
        // cast to int in range.
        long long mb = kb / 1024;
        if (mb > 0x7fffffffLL) mb = 0x7fffffffLL;
        return int(mb);
    }
    return std::nullopt;
}

int Application::systemMemorySize() {
    AppState& s = St();
    if (s.memoryOverride) return *s.memoryOverride;
    if (!s.memoryTried) {
        // Set before the read, so a failure is remembered too and the file is not tried again
        // until Reset.
        s.memoryTried = true;
        std::ifstream in("/proc/meminfo");
        std::stringstream text;
        if (in) text << in.rdbuf();
        s.memoryRead = ParseMemTotalMb(text.str());
        if (!s.memoryRead) Log::Warning("could not read MemTotal from /proc/meminfo; memory size reads 0");
    }
    return s.memoryRead.value_or(0);
}

void Application::SetSystemMemorySizeOverride(std::optional<int> mb) {
    if (mb && *mb < 0) {
        Log::Warning("memory override " + std::to_string(*mb) + " MB is negative; ignored");
        return;
    }
    // An empty value removes the override, and systemMemorySize goes back to the figure it read or
    // will read.
    St().memoryOverride = mb;
}

bool Application::isFocused() { return St().focused; }
void Application::SetFocused(bool focused) {
    if (St().focused == focused) return;
    // Stored before the world is told, so a component that asks isFocused while being notified
    // sees the new value.
    St().focused = focused;
    if (World* w = World::Current()) w->SendApplicationFocus(focused);
}

RuntimePlatform Application::platform() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}
bool Application::isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool Application::runInBackground() { return St().runInBackground; }
void Application::SetRunInBackground(bool on) { St().runInBackground = on; }

void Application::Reset() {
    St() = AppState{};
    // The callback is a static member outside AppState, so the assignment above does not clear it.
    urlOpener = nullptr;
}

void Handheld::Vibrate() { ++St().vibrations; }
int Handheld::VibrationCount() { return St().vibrations; }
void Handheld::ResetVibrationCount() { St().vibrations = 0; }

bool Permission::HasUserAuthorizedPermission(const std::string&) { return true; }
void Permission::RequestUserPermission(const std::string& name) { St().permissions.push_back(name); }
const std::vector<std::string>& Permission::Requested() { return St().permissions; }

} // namespace engine
