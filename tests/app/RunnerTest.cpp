#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameHost.h"
#include "app/runner/Script.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Counts frames into the store so scripts can see time pass.
class Counter : public engine::Component {
public:
    void Awake() override { engine::Log::Info("counter awake"); }
    void Update() override { engine::Prefs::SetInt("Counter", engine::Prefs::GetInt("Counter") + 1); }
    void OnApplicationQuit() override { engine::Prefs::SetInt("QuitSeen", 1); }
    void AddAmount(int n) { engine::Prefs::SetInt("Counter", engine::Prefs::GetInt("Counter") + n); }
};

// Plays a script through the real start-up against the runner fixture content and a fresh store.
RunResult Play(const std::string& script, std::vector<std::string> extra = {}, const std::string& dataDir = "") {
    engine::TypeRegistry::Get().Add<Counter>("Counter").Method("AddAmount", &Counter::AddAmount);
    fs::path dir = fs::temp_directory_path() / ("runner-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    fs::create_directories(dir);
    std::ofstream(dir / "t.script") << script;
    std::vector<std::string> args = {"--headless", "--content", CATGAME_TEST_FIXTURES "/runner", "--data-dir",
                                     dataDir.empty() ? (dir / "data").string() : dataDir, "--script",
                                     (dir / "t.script").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        app::Options o = app::ParseOptions(args);
        app::GameHost host(o);
        r.status = host.Start() ? host.RunScript() : 3;
    } catch (const std::invalid_argument&) {
        r.status = 2;
    }
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    fs::remove_all(dir);
    return r;
}
} // namespace

TEST(ScriptParse, WordsQuotesAndComments) {
    auto lines = app::ParseScript("# header\n\nexpect log \"two words\" # trailing\n  wait 1.5\nexpect text A \"say \\\"hi\\\"\"\n", "s");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"expect", "log", "two words"}));
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"wait", "1.5"}));
    EXPECT_EQ(lines[2].words.back(), "say \"hi\"");
    EXPECT_EQ(app::ParseScript("print tree \"Canvas/My Panel#2\"", "s")[0].words[2], "Canvas/My Panel#2");
    EXPECT_THROW(app::ParseScript("expect log \"open", "s"), app::ScriptError);
}

TEST(Runner, ExitStatusAndMessages) {
    struct Case {
        const char* name;
        const char* script;
        int status;
        const char* message; // in stderr
    };
    const Case cases[] = {
        {"all pass", "expect scene Entry\nexpect scene 0\nwait 0.5\nexpect pref Counter 30\nexpect active Counter true\n", 0, ""},
        {"failed expect names file:line", "wait 0.1\nexpect pref Counter 99\nexpect pref Counter 0\n", 1,
         "t.script:2: expected pref Counter = 99, got 6"},
        {"unknown command", "wait 1\nfly away\n", 2, "t.script:2: unknown command 'fly'"},
        {"bad number", "wait soon\n", 2, "t.script:1: expected a number, got 'soon'"},
        {"arity", "pref set OnlyKey\n", 2, "t.script:1: usage: pref set KEY VALUE"},
        {"bad script runs nothing", "pref set Written 1\nwait x\n", 2, ""},
        {"missing object", "expect active Nowhere true\n", 1, "expected Nowhere active, got no such object"},
        {"inactive object", "expect active Counter/Hidden false\nexpect active Counter/Hidden true\n", 1,
         "t.script:2: expected Counter/Hidden active, got inactive"},
        {"log", "expect log \"counter awake\"\nexpect log \"never said\"\n", 1, "t.script:2: expected a log line"},
        {"call with argument", "call Counter Counter AddAmount 5\nexpect pref Counter 5\n", 0, ""},
        {"call with wrong argument", "call Counter Counter AddAmount five\n", 2, "expected an integer"},
        {"load by name and index", "load Second\nexpect scene Second\nload 0\nexpect scene Entry\n", 0, ""},
        {"load unknown", "load Nowhere\n", 1, "a scene 'Nowhere' in the build list"},
        {"quit runs quit events and stops", "quit\nexpect pref Counter 12345\n", 0, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = Play(c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Runner, QuitEventsAndStoreSurviveTheRun) {
    fs::path data = fs::temp_directory_path() / ("runner-data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    EXPECT_EQ(Play("pref set Kept 7\nquit\n", {}, data.string()).status, 0);
    RunResult second = Play("expect pref Kept 7\nexpect pref QuitSeen 1\nprint pref Kept\n", {}, data.string());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("Kept = 7"), std::string::npos);
    fs::remove_all(data);
}

TEST(Runner, BadOptionsExitWithTwo) {
    EXPECT_EQ(Play("", {"--step", "nope"}).status, 2);
    EXPECT_EQ(Play("", {"--bogus"}).status, 2);
    EXPECT_EQ(Play("", {"--seed", "-1"}).status, 2);
}

TEST(Runner, SandboxProfileAndAdCommands) {
    fs::path dir = fs::temp_directory_path() / ("sandbox-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.yaml") << "device:\n  memory_mb: 512\nmediation:\n  thread: sideways\n";
    std::ofstream(dir / "good.yaml") << "device: {memory_mb: 1024, reachability: none}\n";
    RunResult bad = Play("wait 1\n", {"--sandbox", (dir / "bad.yaml").string()});
    EXPECT_EQ(bad.status, 3);
    EXPECT_NE(bad.err.find("bad.yaml:4: 'sideways' is not one of main, worker"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.err.find("counter awake"), std::string::npos) << "the game must not start";
    RunResult missing = Play("wait 1\n", {"--sandbox", (dir / "nowhere.yaml").string()});
    EXPECT_EQ(missing.status, 3);
    // The profile's device reaches the platform; the command line still wins.
    RunResult good = Play("memory 2048\nexpect ad interstitial none\nexpect ad mediation:rewarded hidden\nprint ads\n",
                          {"--sandbox", (dir / "good.yaml").string()});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(good.out.find("on screen: nothing"), std::string::npos);
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"ads close\n", 1, "t.script:1: expected a full-screen ad on screen, got none"},
        {"ads skip\n", 1, "expected a full-screen ad on screen"},
        {"ads click popup\n", 2, "t.script:1: unknown ad format 'popup'"},
        {"ads click other:banner\n", 2, "an ad network is mediation or adnetwork"},
        {"expect ad banner visible\n", 2, "an ad state is shown, hidden, loaded or none"},
        {"expect ad banner shown\n", 1, "t.script:1: expected banner shown, got none"},
        {"expect ad interstitial loaded\n", 1, "expected interstitial loaded, got none"},
        {"consent maybe\n", 2, "consent takes accept or decline"},
        {"consent accept\n", 1, "expected a consent form on screen"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = Play(c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}
