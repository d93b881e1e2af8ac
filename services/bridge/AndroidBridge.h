#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace services {

// Stand-in for the bridge to the Android platform's classes: objects made by class
// name, instance and static calls, static fields. Every call is recorded in
// services.log; the few classes the game relies on answer as a phone would, and
// what has no counterpart on this device fails as Android does, with an exception.
class AndroidJavaObject;
using JavaValue = std::variant<std::monostate, std::string, std::vector<std::string>, std::shared_ptr<AndroidJavaObject>>;

class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidJavaObject {
public:
    explicit AndroidJavaObject(std::string className, std::vector<JavaValue> args = {});
    const std::string& ClassName() const { return className_; }
    // Throws AndroidJavaException for a method the class does not have or a failed call.
    JavaValue Call(const std::string& method, std::vector<JavaValue> args = {});

    // An intent's parts (android.content.Intent).
    std::string action, data, type;
    std::vector<std::pair<std::string, JavaValue>> extras;
    const JavaValue* Extra(const std::string& key) const;

private:
    std::string className_;
};

class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
    std::string GetStaticString(const std::string& field) const;
    std::shared_ptr<AndroidJavaObject> GetStaticObject(const std::string& field) const;
    JavaValue CallStatic(const std::string& method, std::vector<JavaValue> args = {}) const;

private:
    std::string className_;
};

class AndroidBridge {
public:
    // The class whose static "currentActivity" is the game's activity.
    static constexpr const char* kPlayerClass = "org.catmischief.GamePlayer";

    // The desktop's clipboard (the player sets it); without one the text is only kept here.
    static inline std::function<bool(const std::string&)> clipboard;
    static const std::string& ClipboardText();
    // A short message for the player ("copied to the clipboard"), shown for a few seconds.
    struct Toast {
        std::string text;
        double shownAt = 0;
    };
    static const Toast& CurrentToast();

    // RFC 3986 percent-encoding of UTF-8 text: everything but unreserved characters and `keep`.
    static std::string PercentEncode(const std::string& text, std::string_view keep = {});
    // The mailto: URL of a feedback mail, every part encoded.
    static std::string MailtoUrl(const std::vector<std::string>& to, const std::string& subject, const std::string& body);

    static void Reset();
};

// The app's freeze watchdog: a real thread that reports once when the main thread
// has not come round for five seconds, and is quiet again once it does.
class ANRSupervisor {
public:
    static constexpr int64_t kFreezeMs = 5000;
    static void create();
    static void start();
    static void stop();
    // Blocks the main thread long enough for the watchdog to notice (a test button).
    static void generateANROnMainThreadTEST();
    // The main thread's heartbeat, from the services system at each frame.
    static void Beat(int64_t frame);
    static int Reports();
    static bool Running();
};

} // namespace services
