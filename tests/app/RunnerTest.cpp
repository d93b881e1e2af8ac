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

// The walk bot plays through the controls and fails at the first fault it sees.
TEST(Runner, WalkPlaysThroughTheControlsAndFailsWhenTheCatLeavesTheLevel) {
    const std::vector<std::string> walkContent = {"--content", CATGAME_TEST_FIXTURES "/walk", "--seed", "3"};
    RunResult ok = Play("walk 3\n", walkContent);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("walk: 3"), std::string::npos) << ok.out;
    RunResult fell = Play("load 1\nwalk 5\n", walkContent);
    EXPECT_EQ(fell.status, 1);
    EXPECT_NE(fell.err.find("t.script:2: expected the cat inside the level"), std::string::npos) << fell.err;
    RunResult bad = Play("walk 0\n", walkContent);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("walk needs a number of seconds above 0"), std::string::npos) << bad.err;
}
