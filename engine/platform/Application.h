#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// The host application as the game sees it. Screen size, orientation and sleep live in Screen.
class Application {
public:
    // Asks the current world to quit (OnApplicationQuit, then the host stops).
    static void Quit();

    // Records the URL; http, https and mailto links go on to urlOpener, anything else is only logged.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
    // Set by the desktop player to hand links to the desktop.
    static inline std::function<void(const std::string&)> urlOpener;
    static bool IsSafeUrlScheme(std::string_view url);

    static const std::string& identifier();
    static void SetIdentifier(const std::string& id);
    static const std::string& version();
    static void SetVersion(const std::string& v);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Megabytes of installed memory: the override, else /proc/meminfo, else 0.
    static int systemMemorySize();
    static void SetSystemMemorySizeOverride(std::optional<int> megabytes);
    // MemTotal of a /proc/meminfo text in MB; nullopt when absent or malformed.
    static std::optional<int> ParseMemTotalMb(std::string_view meminfo);

    static bool isFocused();
    // Records focus and tells the current world's components.
    static void SetFocused(bool focused);
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool runInBackground();
    static void SetRunInBackground(bool on);

    // Back to start-up values (tests).
    static void Reset();
};

struct Handheld {
    static void Vibrate();
    static int VibrationCount();
    static void ResetVibrationCount();
};

// Runtime permissions: always granted on the desktop; requests are recorded.
struct Permission {
    static constexpr const char* Camera = "android.permission.CAMERA";
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";
    static constexpr const char* FineLocation = "android.permission.ACCESS_FINE_LOCATION";
    static constexpr const char* CoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";
    static constexpr const char* ExternalStorageRead = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* ExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";

    static bool HasUserAuthorizedPermission(const std::string& name);
    static void RequestUserPermission(const std::string& name);
    static const std::vector<std::string>& Requested();
};

} // namespace engine
