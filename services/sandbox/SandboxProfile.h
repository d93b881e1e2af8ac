#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace services {

// A profile that cannot be used: "file:line: what".
class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One answer of a load: an ad, no fill, an error with a code, or no answer at all.
struct FillStep {
    enum Kind { Ok, NoFill, Error, None } kind = Ok;
    int code = 0;
};

// Answers taken in turn; the last one repeats.
template <class T>
struct Sequence {
    std::vector<T> steps;
    size_t next = 0;
    T Take() {
        if (steps.empty()) return T{};
        const T& v = steps[std::min(next, steps.size() - 1)];
        if (next < steps.size()) ++next;
        return v;
    }
};

struct FormatProfile {
    Sequence<FillStep> fill{{FillStep{}}};
    Sequence<bool> display{{true}}; // false: the show fails
    std::optional<double> latency;  // else the network's
    bool pays = true;               // rewarded: the reward comes at the end of the countdown
    double rewardAfter = 5;         // seconds on screen before a rewarded ad pays
    double closeAfter = 0;          // seconds until it closes by itself; 0 waits for the player
    double refresh = 0;             // banners: seconds between reloads; 0 never
    double paidValue = 0.0015;      // revenue of one impression
    std::string currency = "USD";
};

struct AdapterEntry {
    std::string className;
    int state = 1; // 0 not ready, 1 ready
    std::string description;
};

struct NetworkProfile {
    bool worker = false; // events raised on a worker thread
    double latency = 0.5;
    double initLatency = 0.5;
    std::string servingNetwork = "SandboxExchange";
    std::vector<AdapterEntry> adapters; // second network only
    std::map<std::string, FormatProfile> formats;
    FormatProfile& Format(const std::string& name) { return formats[name]; }
};

using RemoteValue = std::variant<bool, double, std::string>;

struct RemoteProfile {
    bool initFails = false;
    std::string initMessage = "services layer unreachable";
    int origin = 2; // what an online fetch answers: 2 remote, 1 cached, 0 default, others as given
    double latency = 0.5;
    std::map<std::string, RemoteValue> values;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentProfile {
    double latency = 0.3;
    std::string updateError; // empty: none
    bool formAvailable = true;
    ConsentStatus status = ConsentStatus::Required; // before the player answers
    std::string loadError;
    std::string showError;
    std::string answer = "ask"; // accept, decline, or ask (the player or the runner answers)
};

struct StoreProfile {
    double latency = 0.5;
    std::string updateError; // empty: none
    bool updateAvailable = false;
    bool immediateAllowed = true;
    bool flexibleAllowed = true;
    std::vector<std::string> flexibleStatuses{"pending", "downloading", "downloaded"};
    double downloadSeconds = 3; // how long "downloading" lasts, for either kind
    std::string completeError;
    std::string reviewError; // request fails with this code
    std::string launchError;
};

struct DeviceProfile {
    std::optional<int> memoryMb;
    std::optional<int> reachability; // 0 none, 1 carrier, 2 local
};

struct SandboxProfile {
    std::string file;
    DeviceProfile device;
    NetworkProfile mediation;
    NetworkProfile adnetwork;
    RemoteProfile remote;
    ConsentProfile consent;
    StoreProfile store;
    double notificationsLatency = 0.1;
    double anrTestSeconds = 8; // well past the watchdog's five seconds

    // Throws ProfileError naming file and line.
    static SandboxProfile Load(const std::string& path);
    static SandboxProfile Parse(const std::string& text, const std::string& name);
    // The built-in answers when no file is given (tests): everything fills at once-ish.
    static SandboxProfile Defaults();
};

const char* ConsentStatusName(ConsentStatus s);

} // namespace services
