/*
 * Imitates on the desktop a small part of the Android Java API that is called by name: intents,
 * Uri.parse, the share chooser and the current activity. Calls are recorded first and then matched
 * by class, method and argument count; what does not match throws an exception worded like Java's.
 * Starting an activity turns a mail intent into a mailto URL and a text share into a clipboard
 * copy with a toast. Apart from this, a watchdog thread compares the time of the last Beat with
 * the clock and logs when the beating thread freezes and returns.
 */
#include "services/bridge/AndroidBridge.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kChooser = "android.intent.action.CHOOSER";

struct BridgeState {
    std::string clipboard;
    AndroidBridge::Toast toast;
};
BridgeState& Br() {
    static BridgeState s;
    return s;
}

// A value of another type gives an empty string, so a wrongly typed argument leads to an empty
// field and not to an exception.
std::string Text(const JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}
// Text for the record only: a list becomes [a,b] and an object its class name. The size test
// leaves out the comma while only the bracket has been written.
std::string Describe(const JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* list = std::get_if<std::vector<std::string>>(&v)) {
        std::string out = "[";
        for (auto& s : *list) out += (out.size() > 1 ? "," : "") + s;
        return out + "]";
    }
    if (auto* o = std::get_if<std::shared_ptr<AndroidJavaObject>>(&v)) return *o ? (*o)->ClassName() : "null";
    return "";
}
Detail CallDetail(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
    Detail d = {{"class", className}, {"method", method}};
    for (size_t i = 0; i < args.size(); ++i) d.push_back({"arg" + std::to_string(i), Describe(args[i])});
    return d;
}
[[noreturn]] void NoActivity(const AndroidJavaObject& intent) {
    throw AndroidJavaException("android.content.ActivityNotFoundException: No Activity found to handle Intent { act=" +
                               intent.action + " }");
}

void Say(const std::string& text) {
    // The toast carries the sandbox's time, so its age can be worked out by whoever draws it.
    Br().toast = {text, Sandbox::Now()};
    engine::Log::Info(text);
}

// What the desktop does with an activity the game starts.
void StartActivity(const AndroidJavaObject& intent) {
    Sandbox::Record("bridge", "op", "startActivity", {{"action", intent.action}, {"data", intent.data}, {"type", intent.type}});
    if (intent.action == "android.intent.action.SENDTO" && intent.data.rfind("mailto:", 0) == 0) {
        std::vector<std::string> to;
        if (auto* v = intent.Extra("android.intent.extra.EMAIL"))
            if (auto* list = std::get_if<std::vector<std::string>>(v)) to = *list;
        // Skips the 7 characters of "mailto:". An address found there goes ahead of those from the
        // extra, and a bare "mailto:" adds none.
        std::string address = intent.data.substr(7);
        if (!address.empty()) to.insert(to.begin(), address);
        auto* subject = intent.Extra("android.intent.extra.SUBJECT");
        auto* body = intent.Extra("android.intent.extra.TEXT");
        engine::Application::OpenURL(AndroidBridge::MailtoUrl(to, subject ? Text(*subject) : "", body ? Text(*body) : ""));
        return;
    }
    if (intent.action == kChooser) {
        auto* inner = intent.Extra("android.intent.extra.INTENT");
        auto* target = inner ? std::get_if<std::shared_ptr<AndroidJavaObject>>(inner) : nullptr;
        // Covers a missing extra, one of another type and a null object, all of which would break
        // the dereference below.
        if (!target || !*target) NoActivity(intent);
        const AndroidJavaObject& share = **target;
        auto* text = share.Extra("android.intent.extra.TEXT");
        // Only a plain-text SEND with a text extra is handled. The exception names the inner
        // intent's action, not the chooser's.
        if (share.action != "android.intent.action.SEND" || share.type != "text/plain" || !text) NoActivity(share);
        Br().clipboard = Text(*text);
        // The clipboard hook is optional: without one the text is kept only in the bridge's state
        // and counts as copied. A hook that returns false leads to an exception, and no toast
        // appears.
        bool copied = AndroidBridge::clipboard ? AndroidBridge::clipboard(Br().clipboard) : true;
        if (!copied) throw AndroidJavaException("android.content.ActivityNotFoundException: the clipboard cannot be written");
        Say("Share: the text is on the clipboard, ready to paste");
        return;
    }
    NoActivity(intent);
}

// ------------------------------------------------------------------ watchdog

using Steady = std::chrono::steady_clock;
// Shared by the watchdog thread and the threads that start, stop and beat it. The mutex covers the
// stopping flag and the wait; the beat, frame and report values are atomic, so Beat never has to
// wait for the lock.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool created = false;
    bool stopping = false;
    std::atomic<int64_t> lastBeat{0};
    std::atomic<int64_t> lastFrame{0};
    std::atomic<int> reports{0};
    // A host that never resets the services still ends with the thread joined.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};
Watchdog& Dog() {
    static Watchdog w;
    return w;
}
// The steady clock does not follow changes of the system time, which could otherwise fake a freeze
// or hide one.
int64_t NowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch()).count(); }
std::string SecondsText(int64_t ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", double(ms) / 1000.0);
    return buf;
}

// Body of the watchdog thread. It logs one error per freeze, however long it lasts, and one
// message when the beats resume. The mutex is released during the wait, which is what lets stop
// set its flag; an early wake only causes one more check.
void Watch() {
    Watchdog& w = Dog();
    bool reported = false;
    int64_t frozenSince = 0;
    std::unique_lock lock(w.mutex);
    while (!w.stopping) {
        w.wake.wait_for(lock, std::chrono::milliseconds(250));
        if (w.stopping) break;
        // The beat is read before the clock, so a beat that arrives in between cannot make the
        // silence negative.
        int64_t beat = w.lastBeat.load();
        int64_t silent = NowMs() - beat;
        if (silent >= ANRSupervisor::kFreezeMs && !reported) {
            reported = true;
            frozenSince = beat;
            ++w.reports;
            engine::Log::Error("ANRSupervisor: the main thread has not come round for " + SecondsText(silent) +
                               " s, stuck in frame " + std::to_string(w.lastFrame.load()));
        } else if (reported && beat != frozenSince) {
            // Any beat other than the one the freeze began with means the thread is back. If that
            // last beat was at 1000 ms and the new one is at 7500 ms, the log says 6.5 s.
            reported = false;
            engine::Log::Info("ANRSupervisor: the main thread is back after " + SecondsText(beat - frozenSince) + " s");
        }
    }
}

} // namespace

// ------------------------------------------------------------------ objects

AndroidJavaObject::AndroidJavaObject(std::string className, std::vector<JavaValue> args) : className_(std::move(className)) {
    Sandbox::Record("bridge", "op", "New", CallDetail(className_, "<init>", args));
    // Only an intent uses its constructor argument, as the action; for other classes the arguments
    // are just recorded.
    if (className_ == kIntent && !args.empty()) action = Text(args[0]);
}

// Returns a pointer into extras, valid only until that list changes, or null when the key is
// absent.
const JavaValue* AndroidJavaObject::Extra(const std::string& key) const {
    for (auto& [k, v] : extras)
        if (k == key) return &v;
    return nullptr;
}

// Understands four intent setters and startActivity on an activity. The setters return a default
// JavaValue and not the intent, so calls cannot be chained as in Java.
JavaValue AndroidJavaObject::Call(const std::string& method, std::vector<JavaValue> args) {
    Sandbox::Record("bridge", "op", "Call", CallDetail(className_, method, args));
    if (className_ == kIntent) {
        if (method == "setAction" && args.size() == 1) action = Text(args[0]);
        else if (method == "setData" && args.size() == 1) {
            auto* uri = std::get_if<std::shared_ptr<AndroidJavaObject>>(&args[0]);
            // Accepts a Uri object, as Uri.parse returns it, or a plain string.
            data = uri && *uri ? (*uri)->data : Text(args[0]);
        } else if (method == "setType" && args.size() == 1) type = Text(args[0]);
        else if (method == "putExtra" && args.size() == 2) {
            std::string key = Text(args[0]);
            // Removing the older entry keeps keys unique. Without this, Extra would go on finding
            // the first value instead of the latest.
            std::erase_if(extras, [&](auto& e) { return e.first == key; });
            extras.emplace_back(key, std::move(args[1]));
        } else {
            throw AndroidJavaException("java.lang.NoSuchMethodError: no method " + method + " with " + std::to_string(args.size()) +
                                       " arguments in " + className_);
        }
        return {};
    }
    if (method == "startActivity" && args.size() == 1 && className_ == "android.app.Activity") {
        auto* intent = std::get_if<std::shared_ptr<AndroidJavaObject>>(&args[0]);
        if (!intent || !*intent || (*intent)->ClassName() != kIntent)
            throw AndroidJavaException("java.lang.IllegalArgumentException: startActivity takes an Intent");
        StartActivity(**intent);
        return {};
    }
    throw AndroidJavaException("java.lang.NoSuchMethodError: no method " + method + " in " + className_);
}

std::string AndroidJavaClass::GetStaticString(const std::string& field) const {
    Sandbox::Record("bridge", "op", "GetStatic", {{"class", className_}, {"field", field}});
    if (className_ == kIntent) {
        if (field == "ACTION_SEND") return "android.intent.action.SEND";
        if (field == "ACTION_SENDTO") return "android.intent.action.SENDTO";
        if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
        if (field == "EXTRA_EMAIL") return "android.intent.extra.EMAIL";
        if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    }
    throw AndroidJavaException("java.lang.NoSuchFieldError: no static field " + field + " in " + className_);
}

// Each request makes a new activity object, which is enough because startActivity looks only at
// its class name.
std::shared_ptr<AndroidJavaObject> AndroidJavaClass::GetStaticObject(const std::string& field) const {
    Sandbox::Record("bridge", "op", "GetStatic", {{"class", className_}, {"field", field}});
    if (className_ == AndroidBridge::kPlayerClass && field == "currentActivity")
        return std::make_shared<AndroidJavaObject>("android.app.Activity");
    throw AndroidJavaException("java.lang.NoSuchFieldError: no static field " + field + " in " + className_);
}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, std::vector<JavaValue> args) const {
    Sandbox::Record("bridge", "op", "CallStatic", CallDetail(className_, method, args));
    if (className_ == "android.net.Uri" && method == "parse" && args.size() == 1) {
        auto uri = std::make_shared<AndroidJavaObject>("android.net.Uri");
        uri->data = Text(args[0]);
        return uri;
    }
    if (className_ == kIntent && method == "createChooser" && args.size() == 2) {
        // The chooser is itself an intent that carries the shared one as an extra. StartActivity
        // unpacks it under the same key, so the two strings must match.
        auto chooser = std::make_shared<AndroidJavaObject>(kIntent, std::vector<JavaValue>{std::string(kChooser)});
        chooser->extras.emplace_back("android.intent.extra.INTENT", args[0]);
        chooser->extras.emplace_back("android.intent.extra.TITLE", args[1]);
        return chooser;
    }
    if (className_ == "ANRSupervisor" && args.empty()) {
        // These functions return nothing; the comma operator runs the call and then supplies an
        // empty value to return.
        if (method == "create") return ANRSupervisor::create(), JavaValue{};
        if (method == "start") return ANRSupervisor::start(), JavaValue{};
        if (method == "generateANROnMainThreadTEST") return ANRSupervisor::generateANROnMainThreadTEST(), JavaValue{};
    }
    throw AndroidJavaException("java.lang.NoSuchMethodError: no static method " + method + " in " + className_);
}

// ------------------------------------------------------------------ bridge

const std::string& AndroidBridge::ClipboardText() { return Br().clipboard; }
const AndroidBridge::Toast& AndroidBridge::CurrentToast() { return Br().toast; }

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 character becomes two escapes.
// The keep argument lets further ASCII characters through; bytes from 0x80 up are encoded even if
// listed there.
std::string AndroidBridge::PercentEncode(const std::string& text, std::string_view keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                          c == '_' || c == '~' || (c < 0x80 && keep.find(char(c)) != std::string_view::npos);
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Both fields are written even when empty: no recipients, the subject "Hi there" and no body give
// mailto:?subject=Hi%20there&body=.
std::string AndroidBridge::MailtoUrl(const std::vector<std::string>& to, const std::string& subject, const std::string& body) {
    std::string url = "mailto:";
    // The address keeps its "@"; a comma, "?" or "&" in it cannot split the URL.
    for (size_t i = 0; i < to.size(); ++i) url += (i ? "," : "") + PercentEncode(to[i], "@");
    url += "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
    return url;
}

// Stops the watchdog, then clears the clipboard text and the toast. The watchdog's report count is
// kept.
void AndroidBridge::Reset() {
    ANRSupervisor::stop();
    Br() = BridgeState{};
}

// ------------------------------------------------------------------ watchdog

void ANRSupervisor::create() {
    Dog().created = true;
    Dog().lastBeat = NowMs();
}

void ANRSupervisor::start() {
    Watchdog& w = Dog();
    if (!w.created) create();
    std::lock_guard lock(w.mutex);
    if (w.thread.joinable()) return; // one watchdog per run, however often it is started
    w.stopping = false;
    // A fresh beat, so that time spent between create and start is not taken for a freeze.
    w.lastBeat = NowMs();
    // Watch begins by taking the mutex held here, so its loop starts only after this function has
    // returned the lock.
    w.thread = std::thread(Watch);
    engine::Log::Info("ANRSupervisor: watching the main thread");
}

void ANRSupervisor::stop() {
    Watchdog& w = Dog();
    {
        std::lock_guard lock(w.mutex);
        // Without a running thread there is nothing to join, so stopping twice or before a start
        // returns at once.
        if (!w.thread.joinable()) return;
        w.stopping = true;
    }
    w.wake.notify_all();
    // Joined after the lock is released: the thread needs the mutex to leave its wait, and joining
    // while holding it would deadlock.
    w.thread.join();
    w.thread = std::thread();
}

// Sleeps on the calling thread, so from the main thread it holds up the next Beat. The watchdog
// reports it only if the silence reaches kFreezeMs.
void ANRSupervisor::generateANROnMainThreadTEST() {
    double seconds = Sandbox::Profile().anrTestSeconds;
    engine::Log::Warning("ANRSupervisor: blocking the main thread for " + SecondsText(int64_t(seconds * 1000)) + " s (test)");
    std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(seconds * 1000)));
}

// The watched thread must call this regularly, as the time since the last call is all that the
// watchdog judges by.
void ANRSupervisor::Beat(int64_t frame) {
    Dog().lastFrame = frame;
    Dog().lastBeat = NowMs();
}
int ANRSupervisor::Reports() { return Dog().reports; }
// Takes the lock because start assigns the thread object under it.
bool ANRSupervisor::Running() {
    std::lock_guard lock(Dog().mutex);
    return Dog().thread.joinable();
}

} // namespace services
