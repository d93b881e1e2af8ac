#include "services/bridge/AndroidBridge.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {

using Steady = std::chrono::steady_clock;

struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool created = false;
    bool stopping = false;
    std::atomic<int64_t> lastBeat{0};
    std::atomic<int> reports{0};
};
Watchdog& Dog() {
    static Watchdog w;
    return w;
}
int64_t NowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch()).count(); }
constexpr int64_t kFreezeMs = 5000;

void Watch() {
    Watchdog& w = Dog();
    bool reported = false;
    std::unique_lock lock(w.mutex);
    while (!w.stopping) {
        w.wake.wait_for(lock, std::chrono::milliseconds(500));
        if (w.stopping) break;
        int64_t silent = NowMs() - w.lastBeat.load();
        if (silent > kFreezeMs && !reported) {
            reported = true;
            ++w.reports;
            engine::Log::Error("ANRSupervisor: the main thread has not answered for " + std::to_string(silent / 1000) + " s");
        } else if (silent <= kFreezeMs) {
            reported = false;
        }
    }
}

} // namespace

void AndroidBridge::CallStatic(const std::string& className, const std::string& method) {
    Sandbox::Record("bridge", "op", "CallStatic", {{"class", className}, {"method", method}});
    if (className == "ANRSupervisor") {
        if (method == "create") ANRSupervisor::create();
        else if (method == "start") ANRSupervisor::start();
        else if (method == "generateANROnMainThreadTEST") ANRSupervisor::generateANROnMainThreadTEST();
    }
}

std::string AndroidBridge::GetStaticString(const std::string& className, const std::string& field) {
    Sandbox::Record("bridge", "op", "GetStatic", {{"class", className}, {"field", field}});
    if (className == "android.content.Intent") {
        if (field == "ACTION_SEND") return "android.intent.action.SEND";
        if (field == "ACTION_SENDTO") return "android.intent.action.SENDTO";
        if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
        if (field == "EXTRA_EMAIL") return "android.intent.extra.EMAIL";
        if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    }
    return "";
}

void AndroidBridge::Call(const std::string& className, const std::string& method, const std::vector<std::string>& args) {
    Detail d = {{"class", className}, {"method", method}};
    for (size_t i = 0; i < args.size(); ++i) d.push_back({"arg" + std::to_string(i), args[i]});
    Sandbox::Record("bridge", "op", "Call", d);
}

void AndroidBridge::Reset() { ANRSupervisor::stop(); }

void ANRSupervisor::create() {
    Dog().created = true;
    Beat();
}

void ANRSupervisor::start() {
    Watchdog& w = Dog();
    if (!w.created) create();
    std::lock_guard lock(w.mutex);
    if (w.thread.joinable()) return;
    w.stopping = false;
    w.thread = std::thread(Watch);
}

void ANRSupervisor::stop() {
    Watchdog& w = Dog();
    {
        std::lock_guard lock(w.mutex);
        if (!w.thread.joinable()) return;
        w.stopping = true;
    }
    w.wake.notify_all();
    w.thread.join();
    w.thread = std::thread();
}

void ANRSupervisor::generateANROnMainThreadTEST() {
    double seconds = Sandbox::Profile().anrTestSeconds;
    engine::Log::Warning("ANRSupervisor: blocking the main thread for " + std::to_string(seconds) + " s (test)");
    std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(seconds * 1000)));
}

void ANRSupervisor::Beat() { Dog().lastBeat = NowMs(); }
int ANRSupervisor::Reports() { return Dog().reports; }

} // namespace services
