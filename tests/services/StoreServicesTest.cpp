/*
 * Exercises a simulated store, an Android Java bridge, a notification store and a freeze watchdog
 * through their public calls. The store tests load a small profile as text, make a request, then
 * step time forward and read the screen state and the callbacks. The bridge tests build intents
 * out of Java-like objects and look at what starting them does: an opened URL, a clipboard text or
 * an exception. The notification tests go through the text format and a real folder, while the
 * watchdog test runs on real threads and the wall clock. Much of the state lives in statics shared
 * across tests, so the fixture resets what its tests replace.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/glue/Modules.h"
#include "engine/platform/Application.h"
#include "services/ServicesModule.h"
#include "services/bridge/AndroidBridge.h"
#include "services/notifications/Notifications.h"
#include "services/sandbox/Sandbox.h"
#include "services/store/Store.h"
#include "SandboxTestSupport.h"

using namespace services;

namespace {

// Fixture for tests that touch process-wide state. The clipboard hook and the data folder are
// statics, so they are put back here even when an ASSERT leaves a test early.
class StoreWorld : public SandboxTest {
protected:
    void TearDown() override {
        // The share test installs a lambda that captures a local by reference; left in place, it
        // would write to a dead variable on the next copy.
        AndroidBridge::clipboard = nullptr;
        Sandbox::SetDataDir("");
        SandboxTest::TearDown();
    }
};

// An answer built by hand, so the update tests can start without first asking the store. Both
// update types are allowed, which lets the immediate and the flexible test share it.
AppUpdateInfo Available() {
    AppUpdateInfo info;
    info.availability = UpdateAvailability::UpdateAvailable;
    info.immediateAllowed = info.flexibleAllowed = true;
    return info;
}

// ------------------------------------------------------------------ store screens

TEST_F(StoreWorld, ImmediateUpdateHoldsTheScreenAndTheFocusUntilInstalled) {
    // With these numbers the download runs from 0.5 to 2.5. The steps below stop at 1.5 (half
    // way), 2.7 (installing), 3.3 (installed, screen still up) and 5.3 (screen gone).
    Use("store: {latency: 0.5, update_available: true, download_seconds: 2}\n");
    AppUpdateManager store;
    store.StartUpdate(Available(), {AppUpdateType::Immediate, false});
    // No time has been stepped yet, so the screen and the loss of focus must come from StartUpdate
    // itself and not from a later tick.
    EXPECT_EQ(StoreScreen::Current().view, StoreView::Immediate);
    EXPECT_FALSE(engine::Application::isFocused());
    Run(1.5f); // downloading, half way
    StoreScreenState mid = StoreScreen::Current();
    EXPECT_EQ(mid.status, UpdateStatus::Downloading);
    // The expected value is (1.5 - 0.5) / 2 = 0.5; the wide bounds leave room for the size of the
    // time steps.
    EXPECT_GT(mid.progress, 0.2);
    EXPECT_LT(mid.progress, 0.8);
    Run(1.2f); // installing
    EXPECT_EQ(StoreScreen::Current().status, UpdateStatus::Installing);
    EXPECT_FALSE(engine::Application::isFocused());
    Run(0.6f);
    EXPECT_EQ(StoreScreen::Current().status, UpdateStatus::Installed);
    // Being installed does not close the screen at once: the view and the status are separate, and
    // the view goes away some time later.
    EXPECT_EQ(StoreScreen::Current().view, StoreView::Immediate);
    Run(2);
    EXPECT_EQ(StoreScreen::Current().view, StoreView::None);
    EXPECT_TRUE(engine::Application::isFocused());
}

TEST_F(StoreWorld, FlexibleDownloadReportsEachStatusThenTheRestartPromptCompletesIt) {
    Use("store: {latency: 0.5, update_available: true, download_seconds: 2}\n");
    AppUpdateManager store;
    auto request = store.StartUpdate(Available(), {AppUpdateType::Flexible, false});
    std::vector<UpdateStatus> seen;
    // Despite its name, Completed fires on status changes along the way. The handler is added
    // after StartUpdate and still sees Pending, so that first status must be delivered later, not
    // during the call.
    request->Completed.Add([&](UpdateRequest* r) { seen.push_back(r->status); });
    EXPECT_TRUE(engine::Application::isFocused()) << "a flexible download runs in the background";
    // Latency and download need 0.5 + 2 = 2.5, so 4 leaves the download finished and waiting.
    Run(4);
    EXPECT_EQ(seen, (std::vector<UpdateStatus>{UpdateStatus::Pending, UpdateStatus::Downloading, UpdateStatus::Downloaded}));
    EXPECT_EQ(StoreScreen::Current().view, StoreView::Flexible);
    EXPECT_DOUBLE_EQ(StoreScreen::Current().progress, 1.0);

    std::vector<std::string> completed;
    // Restart returns whether a prompt was there to accept. A finished download alone gives none;
    // CompleteUpdate has to be called first.
    EXPECT_FALSE(StoreScreen::Restart()) << "no prompt before the game completes the update";
    store.CompleteUpdate([&](std::string e) { completed.push_back(e); });
    Run(1);
    EXPECT_EQ(StoreScreen::Current().view, StoreView::RestartPrompt);
    EXPECT_TRUE(completed.empty()) << "the update waits for the player's restart";
    EXPECT_TRUE(StoreScreen::Restart());
    // Nothing is stepped between Restart and this check, so the callback has to run inside
    // Restart.
    EXPECT_EQ(completed, std::vector<std::string>{"NoError"});
    EXPECT_EQ(StoreScreen::Current().view, StoreView::None);
    // The first restart used up the prompt, so a second one finds nothing and must not complete
    // the update again.
    EXPECT_FALSE(StoreScreen::Restart());
}

TEST_F(StoreWorld, AFailingCompletionAnswersWithItsCodeAndShowsNoPrompt) {
    // The error path needs no earlier download. Stepping 0.5 outlasts the latency of 0.2, and the
    // callback then gets the configured code without waiting for a player.
    Use("store: {latency: 0.2, update_available: true, complete_error: InstallNotAllowed}\n");
    AppUpdateManager store;
    std::vector<std::string> completed;
    store.CompleteUpdate([&](std::string e) { completed.push_back(e); });
    Run(0.5f);
    EXPECT_EQ(completed, std::vector<std::string>{"InstallNotAllowed"});
    EXPECT_EQ(StoreScreen::Current().view, StoreView::None);
}

TEST(StoreProfileTest, DownloadSecondsIsANumberOfAtLeastZero) {
    EXPECT_DOUBLE_EQ(SandboxProfile::Parse("store: {download_seconds: 0}\n", "t.yaml").store.downloadSeconds, 0);
    EXPECT_DOUBLE_EQ(SandboxProfile::Parse("store: {download_seconds: 4.5}\n", "t.yaml").store.downloadSeconds, 4.5);
    // One value is a number out of range, the other is not a number; both must be refused instead
    // of falling back to a default.
    for (const char* bad : {"store: {download_seconds: -1}\n", "store: {download_seconds: soon}\n"}) {
        try {
            SandboxProfile::Parse(bad, "t.yaml");
            // Reached when Parse did not throw. ADD_FAILURE records that and lets the loop go on
            // to the next input.
            ADD_FAILURE() << bad;
        } catch (const ProfileError& e) {
            // The position starts with the name handed to Parse, followed by the line, counted
            // from 1.
            EXPECT_NE(std::string(e.what()).find("t.yaml:1:"), std::string::npos) << e.what();
        }
    }
}

// ------------------------------------------------------------------ bridge

TEST(AndroidBridgeTest, MailtoUrlEncodesEveryPartSoNoneCanSplitIt) {
    // Recipients, subject and body with the exact URL they must give. Encoding works on bytes, so
    // the two UTF-8 bytes of the accented letter become %C3%A9, and a space becomes %20, not a
    // plus. A comma within an address becomes %2C, because a bare comma separates recipients. An
    // empty subject or body still gets its key.
    struct Case {
        std::vector<std::string> to;
        std::string subject, body, url;
    } cases[] = {
        {{"feedback@example.org"}, "Tobrelle Feedback", "Please Type Your Feedback!",
         "mailto:feedback@example.org?subject=Tobrelle%20Feedback&body=Please%20Type%20Your%20Feedback%21"},
        // Characters that would end the address, start a header or a fragment stay inside their part.
        {{"a+b@x.org?cc=evil@x.org"}, "a&body=x", "line 1\nline 2 #50%",
         "mailto:a%2Bb@x.org%3Fcc%3Devil@x.org?subject=a%26body%3Dx&body=line%201%0Aline%202%20%2350%25"},
        {{"one@x.org", "two@x.org"}, "", "caf\xC3\xA9", "mailto:one@x.org,two@x.org?subject=&body=caf%C3%A9"},
        {{"x,y@z.org"}, "", "", "mailto:x%2Cy@z.org?subject=&body="},
    };
    for (auto& c : cases) EXPECT_EQ(AndroidBridge::MailtoUrl(c.to, c.subject, c.body), c.url);
    // Letters, digits and these four marks pass through unchanged.
    EXPECT_EQ(AndroidBridge::PercentEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(AndroidBridge::PercentEncode("@"), "%40");
    // The second argument names characters to leave alone: the @ stays while the slash is still
    // encoded. Addresses need this to keep their @.
    EXPECT_EQ(AndroidBridge::PercentEncode("@/", "@"), "@%2F");
}

std::shared_ptr<AndroidJavaObject> Activity() {
    return AndroidJavaClass(AndroidBridge::kPlayerClass).GetStaticObject("currentActivity");
}

TEST_F(StoreWorld, TheFeedbackIntentOpensOneEncodedMailtoUrl) {
    AndroidJavaClass intentClass("android.content.Intent");
    auto intent = std::make_shared<AndroidJavaObject>("android.content.Intent",
                                                      std::vector<JavaValue>{intentClass.GetStaticString("ACTION_SENDTO")});
    // The data is a bare mailto:, so the address, subject and body in the final URL must come from
    // the extras. They are added as subject, address, text, yet the URL has the address first: the
    // order of putExtra calls does not matter.
    intent->Call("setData", {AndroidJavaClass("android.net.Uri").CallStatic("parse", {std::string("mailto:")})});
    intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_SUBJECT"), std::string("Hi & bye")});
    // The recipients are passed as a list of strings, unlike the other extras, which are single
    // strings.
    intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_EMAIL"), std::vector<std::string>{"me@x.org"}});
    intent->Call("putExtra", {intentClass.GetStaticString("EXTRA_TEXT"), std::string("body?")});
    Activity()->Call("startActivity", {intent});
    // ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0], "mailto:me@x.org?subject=Hi%20%26%20bye&body=body%3F");
}

TEST_F(StoreWorld, TheShareChooserPutsTheTextOnTheClipboardAndSaysSo) {
    std::string copied;
    // The hook receives the text and returns whether it was taken.
    AndroidBridge::clipboard = [&](const std::string& t) {
        copied = t;
        return true;
    };
    AndroidJavaClass intentClass("android.content.Intent");
    auto share = std::make_shared<AndroidJavaObject>("android.content.Intent");
    share->Call("setAction", {intentClass.GetStaticString("ACTION_SEND")});
    share->Call("putExtra", {intentClass.GetStaticString("EXTRA_TEXT"), std::string("Play it\nhttps://x.org/?id=a")});
    share->Call("setType", {std::string("text/plain")});
    // The share intent travels inside the chooser, so startActivity has to unwrap it to reach the
    // text.
    Activity()->Call("startActivity", {intentClass.CallStatic("createChooser", {share, std::string("Share")})});
    EXPECT_EQ(copied, "Play it\nhttps://x.org/?id=a");
    EXPECT_EQ(AndroidBridge::ClipboardText(), copied);
    EXPECT_NE(AndroidBridge::CurrentToast().text.find("clipboard"), std::string::npos);

    // A clipboard that refuses the text fails the share as Android fails a missing activity.
    AndroidBridge::clipboard = [](const std::string&) { return false; };
    // The same share intent is used again, so the changed hook result is what turns success into
    // an exception.
    EXPECT_THROW(Activity()->Call("startActivity", {intentClass.CallStatic("createChooser", {share, std::string("Share")})}),
                 AndroidJavaException);
}

TEST_F(StoreWorld, WhatTheDeviceCannotDoFailsWithAJavaException) {
    auto wifi = std::make_shared<AndroidJavaObject>("android.content.Intent",
                                                    std::vector<JavaValue>{std::string("android.settings.WIFI_SETTINGS")});
    // A try block instead of EXPECT_THROW, because the message must name both the Java exception
    // and the refused action.
    try {
        Activity()->Call("startActivity", {wifi});
        ADD_FAILURE() << "the Wi-Fi settings have no screen here";
    } catch (const AndroidJavaException& e) {
        EXPECT_NE(std::string(e.what()).find("ActivityNotFoundException"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("android.settings.WIFI_SETTINGS"), std::string::npos);
    }
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    // Unknown constants, static methods and instance methods throw instead of returning an empty
    // value, so a misspelt name shows up at the call.
    EXPECT_THROW(AndroidJavaClass("android.content.Intent").GetStaticString("ACTION_NOPE"), AndroidJavaException);
    EXPECT_THROW(AndroidJavaClass("ANRSupervisor").CallStatic("explode"), AndroidJavaException);
    EXPECT_THROW(Activity()->Call("finish"), AndroidJavaException);
    // A mail intent without mailto: data is not a mail.
    auto sendto = std::make_shared<AndroidJavaObject>("android.content.Intent", std::vector<JavaValue>{std::string("android.intent.action.SENDTO")});
    EXPECT_THROW(Activity()->Call("startActivity", {sendto}), AndroidJavaException);
}

// ------------------------------------------------------------------ notifications

LocalNotification Reminder(std::string title, double fire, std::optional<double> repeat) {
    // Fixed values fill the fields a test does not vary; title, fire time and repeat come from the
    // caller.
    LocalNotification n;
    n.title = std::move(title);
    n.text = "text";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = fire;
    // An empty optional means no repeat, which the file format writes as a dash.
    n.repeatInterval = repeat;
    n.channel = "default_channel";
    return n;
}

TEST(NotificationsFileTest, RoundTripsEveryFieldIncludingTabsAndLineBreaks) {
    // The title holds the field separator, the line separator and the escape character itself, so
    // each must be escaped to survive. The fire time needs twelve digits; default stream precision
    // would round it to 1.798e+09.
    std::vector<LocalNotification> list = {Reminder("A\ttab\nand a break \\ slash", 1798000000.25, 21600),
                                           Reminder("once", 12.5, std::nullopt)};
    std::vector<std::string> errors;
    auto back = Notifications::Parse(Notifications::Serialize(list), "n.txt", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].title, list[0].title);
    EXPECT_DOUBLE_EQ(back[0].fireTime, 1798000000.25);
    EXPECT_EQ(back[0].repeatInterval, std::optional<double>(21600));
    EXPECT_EQ(back[0].smallIcon, "icon_0");
    EXPECT_EQ(back[0].channel, "default_channel");
    EXPECT_FALSE(back[1].repeatInterval.has_value());
}

TEST(NotificationsFileTest, BadLinesAreNamedAndSkippedWhileGoodOnesStay) {
    // Seven fields joined by six tabs: the fire time comes first, then the repeat, with title and
    // text last.
    std::string good = "100\t-\tc\ts\tl\tgood\ttext";
    // A bad line and a piece of the message it must cause. The inputs nan and inf matter because
    // common number parsers accept them. In the case of a backslash right before a tab, the tab
    // still splits the line, so the complaint is about the escape and not the field count.
    struct Case {
        std::string line, says;
    } cases[] = {
        {"100\t-\tc\ts\tl\ttitle", "expected 7 tab-separated fields, got 6"},
        {"soon\t-\tc\ts\tl\tt\tx", "the fire time 'soon' is not a number"},
        {"100\t0\tc\ts\tl\tt\tx", "the repeat interval '0' is not a positive number or -"},
        {"100\t-60\tc\ts\tl\tt\tx", "the repeat interval '-60'"},
        {"100\tnan\tc\ts\tl\tt\tx", "the repeat interval 'nan'"},
        {"inf\t-\tc\ts\tl\tt\tx", "the fire time 'inf'"},
        {"100\t-\tc\ts\tl\tbroken\\\tx", "a field has a broken \\ escape"},
        {"100\t-\tc\ts\tl\tbad \\q\tx", "a field has a broken \\ escape"},
    };
    for (auto& c : cases) {
        std::vector<std::string> errors;
        // The bad line sits third, after a header and a good line, so the reported number must
        // count the header too. The good line after it proves that parsing goes on, and the two
        // identical lines both stay.
        auto kept = Notifications::Parse("# header\n" + good + "\n" + c.line + "\n" + good + "\n", "n.txt", errors);
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind from position 0 can match only at the very start, so this is a prefix check.
        EXPECT_EQ(errors[0].rfind("n.txt:3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(kept.size(), 2u) << c.line;
    }
}

TEST_F(StoreWorld, PendingRemindersLiveInTheDataFolderAndABadFileIsSetAside) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("catgame-notifications-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Sandbox::SetDataDir(dir.string());
    // Reset reloads from the current data folder, so it has to follow SetDataDir; otherwise
    // reminders from the previous folder could remain.
    Notifications::Reset();
    // Nothing is flushed before the next Reset, so sending must already have written the file.
    Notifications::SendNotification(Reminder("kept", 50, 21600), "default_channel");
    // A new launch reads them back.
    Notifications::Reset();
    ASSERT_EQ(Notifications::Scheduled().size(), 1u);
    EXPECT_EQ(Notifications::Scheduled()[0].title, "kept");

    {
        // The inner scope closes the stream, which gets the line onto disk before Reset reads the
        // file.
        std::ofstream out(dir / "notifications.txt", std::ios::app);
        out << "garbage line\n";
    }
    // Capture starts before Reset because loading, and thus the error, happens inside that call.
    engine::LogCapture logs;
    Notifications::Reset();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "notifications.txt:3: expected 7 tab-separated fields"));
    ASSERT_EQ(Notifications::Scheduled().size(), 1u) << "the good reminder survives";
    std::ifstream aside(dir / "notifications.txt.bad");
    std::string all((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("garbage line"), std::string::npos) << "the unreadable file is kept whole";
    // Reset rereads the folder, so the list stays empty only if the cancellation reached the disk
    // as well.
    Notifications::CancelAllNotifications();
    Notifications::Reset();
    EXPECT_TRUE(Notifications::Scheduled().empty());
    Sandbox::SetDataDir("");
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------------ watchdog

// Real threads and real time: the margins are wide and nothing is timed but the report's floor.
TEST(ANRSupervisorTest, ReportsOneFreezeWithItsLengthAndFrameThenIsQuietAgain) {
    engine::LogCapture logs;
    // Stopping first gives a known start, whether or not a watchdog was already running.
    ANRSupervisor::stop();
    ANRSupervisor::create();
    ANRSupervisor::start();
    ANRSupervisor::start(); // a second start is the same watchdog
    ASSERT_TRUE(ANRSupervisor::Running());
    // The count is compared with this starting value, so reports from before this point do not
    // matter.
    int before = ANRSupervisor::Reports();

    // Coming round regularly: quiet for longer than the freeze limit.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ANRSupervisor::kFreezeMs + 1500);
    int64_t frame = 0;
    // A beat about every 20 ms for 1500 ms past the limit: a watchdog that ignored beats would
    // have reported by the end.
    while (std::chrono::steady_clock::now() < until) {
        ANRSupervisor::Beat(++frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ANRSupervisor::Reports(), before);

    // Frozen in frame 4242: one report, never before five seconds.
    ANRSupervisor::Beat(4242);
    auto frozen = std::chrono::steady_clock::now();
    // The 60 second cap ends the wait if no report comes, so the test fails at the ASSERT below
    // instead of hanging.
    while (ANRSupervisor::Reports() == before && std::chrono::steady_clock::now() - frozen < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - frozen).count();
    ASSERT_EQ(ANRSupervisor::Reports(), before + 1);
    EXPECT_GE(took, ANRSupervisor::kFreezeMs);
    // Still frozen a while longer: no second report for the same freeze.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(ANRSupervisor::Reports(), before + 1);
    // The level, the wording and the frame number must be found in one and the same line; the text
    // between them holds a length that varies, so a single fixed string would not do.
    bool named = false;
    for (auto& l : logs.Lines())
        named = named || (l.level == engine::LogLevel::Error && l.text.find("ANRSupervisor: the main thread has not come round for") !=
                                                                    std::string::npos &&
                          l.text.find("stuck in frame 4242") != std::string::npos);
    EXPECT_TRUE(named);

    // Back: said once, and the watchdog is armed for a later freeze.
    for (int i = 0; i < 40; ++i) {
        // Forty beats 20 ms apart give the watchdog's thread at least 800 ms to notice that frames
        // 4243 to 4282 are moving.
        ANRSupervisor::Beat(4243 + i);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "ANRSupervisor: the main thread is back after"));
    // The recovery is logged as information and must not add to the report count.
    EXPECT_EQ(ANRSupervisor::Reports(), before + 1);
    ANRSupervisor::stop();
    EXPECT_FALSE(ANRSupervisor::Running());
}

} // namespace
