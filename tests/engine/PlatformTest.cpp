/*
 * Checks which links reach the host's opener, how total memory is read from text laid out like
 * /proc/meminfo, and what quit, vibration and permission calls leave behind. Application keeps
 * static state, so the fixture resets it before and after each test and the recorded links can be
 * counted from zero. The link and memory tests walk tables of inputs with their expected results.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

using namespace engine;

namespace {
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

class QuitProbe : public Component {
public:
    bool told = false;
    void OnApplicationQuit() override { told = true; }
};
} // namespace

TEST_F(PlatformTest, OpenUrlRecordsEveryLinkAndHandsOnOnlyWebAndMail) {
    std::vector<std::string> handed;
    Application::urlOpener = [&](const std::string& u) { handed.push_back(u); };
    struct Case {
        const char* url;
        bool handedOn;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps?id=com.catgame.mischief", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:support@example.com", true},
        {"market://details?id=com.catgame.mischief", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:", false},
        {"example.com", false},
        {"", false},
        {"http:///", false},
        {"https:///etc/passwd", false},
        {"https://?q", false},
        {"https://x", true},
        {"https://example.com/a b", false},
        {"https://example.com/\nOpenURL: https://evil.example", false},
        {"mailto:a@example.com\r\n", false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& c : cases) {
        // Only the handed-on list is emptied per row; OpenedUrls keeps growing, so after the loop
        // its size must equal the number of rows.
        handed.clear();
        // A new capture per row keeps an earlier row's warning from satisfying this one.
        LogCapture logs;
        Application::OpenURL(c.url);
        EXPECT_EQ(!handed.empty(), c.handedOn) << c.url;
        EXPECT_EQ(Application::OpenedUrls().back(), c.url);
        if (!c.handedOn) {
            EXPECT_TRUE(logs.Contains(LogLevel::Warning, "OpenURL")) << c.url;
            // The row with "\nOpenURL:" would otherwise put a second, made-up line into the log.
            for (auto& l : logs.Lines()) EXPECT_EQ(l.text.find_first_of("\r\n"), std::string::npos) << l.text;
        }
    }
    EXPECT_EQ(Application::OpenedUrls().size(), std::size(cases));

    // A host that fails is reported, never fatal.
    Application::urlOpener = [](const std::string&) { throw std::runtime_error("no browser"); };
    LogCapture logs;
    Application::OpenURL("https://example.com");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "no browser"));
}

TEST_F(PlatformTest, MemTotalParsing) {
    struct Case {
        const char* text;
        std::optional<int> mb;
    };
    // Kilobytes are divided by 1024 and rounded down: 8388608 gives 8192, and 2047 gives 1. Zero,
    // a non-number or a unit other than kB gives no value.
    const Case cases[] = {
        {"MemTotal:        8388608 kB\nMemFree:         1000 kB\n", 8192},
        {"MemTotal: 2047 kB\n", 1},
        {"MemFree:  1 kB\nMemTotal: 2097152 kB\n", 2048},
        {"MemTotal:\t1048576 kB\r\n", 1024},
        {"MemFree: 1000 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"MemTotal: 0 kB\n", std::nullopt},
        {"MemTotal: 1048576 MB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::ParseMemTotalMb(c.text), c.mb) << c.text;
}

TEST_F(PlatformTest, QuitVibrateAndPermissions) {
    World world;
    auto* probe = world.CreateObject("Host")->AddComponent<QuitProbe>();
    Application::Quit();
    // No frame runs in between, so Quit itself must both set the request and tell the components.
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(probe->told);

    Handheld::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::VibrationCount(), 2);

    // Asking about the microphone must not count as a request; only the camera appears in the list
    // below.
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::Microphone));
    Permission::RequestUserPermission(Permission::Camera);
    EXPECT_EQ(Permission::Requested(), (std::vector<std::string>{Permission::Camera}));

    EXPECT_EQ(Application::identifier(), "com.catgame.mischief");
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_TRUE(Application::isFocused());
}
