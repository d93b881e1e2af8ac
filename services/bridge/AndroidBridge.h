#pragma once
#include <string>
#include <vector>

namespace services {

// Stand-in for the bridge to the Android platform's classes. Calls are recorded in
// services.log; the few classes the game relies on answer as they would on a phone.
class AndroidBridge {
public:
    // A static method by class and method name, without arguments.
    static void CallStatic(const std::string& className, const std::string& method);
    // A static string field ("android.content.Intent", "ACTION_SEND" gives "android.intent.action.SEND").
    static std::string GetStaticString(const std::string& className, const std::string& field);
    // An instance call on an object made by class name, with text arguments.
    static void Call(const std::string& className, const std::string& method, const std::vector<std::string>& args);
    static void Reset();
};

// The app's freeze watchdog: a real thread that reports when the main thread stops
// answering for more than five seconds.
class ANRSupervisor {
public:
    static void create();
    static void start();
    static void stop();
    // Blocks the main thread long enough for the watchdog to notice (a test button).
    static void generateANROnMainThreadTEST();
    // The main thread's heartbeat, from the services system each frame.
    static void Beat();
    static int Reports();
};

} // namespace services
