/*
 * Plays short scripts through the option parser and a real GameHost, and checks the exit status,
 * the printed text and what stays in the store. Play gives a script its own temporary directory,
 * runs the host and returns a RunResult, which the tests compare with tables of expected statuses
 * and messages. Status 0 is a pass, 1 a failed expectation, 2 a refused script or option, and 3 a
 * host that did not start. A Counter component turns frames into a stored number, so scripts can
 * tell how much time has run. The parser and the command list are also tested directly, without a
 * host.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/GameHost.h"
#include "app/runner/Runner.h"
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
    // The log and logcount cases search for this line, and they count on it being written exactly
    // once per run.
    void Awake() override { engine::Log::Info("counter awake"); }
    // One frame adds one, so at 60 frames a second a wait of 0.5 leaves 30 and a wait of 0.1
    // leaves 6.
    void Update() override { engine::Prefs::SetInt("Counter", engine::Prefs::GetInt("Counter") + 1); }
    // Leaves a mark in the store that a later run can read, as proof that the quit events ran
    // before the store was saved.
    void OnApplicationQuit() override { engine::Prefs::SetInt("QuitSeen", 1); }
    // Reached from scripts by name through "call". It adds to the same key as Update, so a script
    // that runs no frames sees exactly the amount it passed.
    void AddAmount(int n) { engine::Prefs::SetInt("Counter", engine::Prefs::GetInt("Counter") + n); }
};

// Plays a script through the real start-up against the runner fixture content and a fresh store.
RunResult Play(const std::string& script, std::vector<std::string> extra = {}, const std::string& dataDir = "") {
    // Registered before the host starts, so that the fixture scene and the "call" command can find
    // the component and its method by name.
    engine::TypeRegistry::Get().Add<Counter>("Counter").Method("AddAmount", &Counter::AddAmount);
    fs::path dir = fs::temp_directory_path() / ("runner-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the script is fully on
    // disk before the host opens it.
    std::ofstream(dir / "t.script") << script;
    // Without a dataDir the store lives inside this run's directory and is deleted with it. A
    // caller that wants the store to outlive the run passes a directory elsewhere.
    std::vector<std::string> args = {"--headless", "--content", CATGAME_TEST_FIXTURES "/runner", "--data-dir",
                                     dataDir.empty() ? (dir / "data").string() : dataDir, "--script",
                                     (dir / "t.script").string()};
    // The extra options go last, so a repeated one comes after the default: a second --script
    // replaces the script written above.
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The host lives only inside this block. It is destroyed before the captured text is collected
    // and the directory removed, so its closing messages are still caught and its files are no
    // longer in use.
    try {
        app::Options o = app::ParseOptions(args);
        app::GameHost host(o);
        r.status = host.Start() ? host.RunScript() : 3;
    } catch (const std::invalid_argument&) {
        // Options that cannot be parsed get the same status as a refused script, so the tables
        // need only one number for bad input.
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
    // Inside quotes a # is an ordinary character, so object paths may contain one. Outside them it
    // starts a comment, as in the script above.
    EXPECT_EQ(app::ParseScript("print tree \"Canvas/My Panel#2\"", "s")[0].words[2], "Canvas/My Panel#2");
    EXPECT_THROW(app::ParseScript("expect log \"open", "s"), app::ScriptError);
}

TEST(Runner, ExitStatusAndMessages) {
    // The message is only a part of the expected error text, so a case can leave out the file and
    // line. An empty one is found in any text and checks nothing beyond the status.
    struct Case {
        const char* name;
        const char* script;
        int status;
        const char* message; // in stderr
    };
    // Mistakes in form give 2 and unmet expectations give 1, even where both concern the same
    // command: an unknown object in "expect active" is a failed expectation, an unknown scene
    // number a refused script. In the quit case the impossible expectation after "quit" is never
    // reached, which is why the status is 0.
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
        {"log count", "expect logcount \"counter awake\" 1\nexpect logcount \"never said\" 0\n", 0, ""},
        {"log count above", "expect logcount \"counter awake\" 2\n", 1,
         "t.script:1: expected 2 log lines containing \"counter awake\", got 1"},
        {"log count below", "expect logcount \"counter awake\" 0\n", 1, "got 1"},
        {"log count of a prefix", "expect logcount \"counter awake and\" 1\n", 1, "got 0"},
        {"log count not a number", "expect logcount \"counter awake\" one\n", 2, "expected an integer"},
        {"call with argument", "call Counter Counter AddAmount 5\nexpect pref Counter 5\n", 0, ""},
        {"call with wrong argument", "call Counter Counter AddAmount five\n", 2, "expected an integer"},
        {"load by name and index", "load Second\nexpect scene Second\nload 0\nexpect scene Entry\n", 0, ""},
        {"load unknown", "load Nowhere\n", 2, "t.script:1: no scene 'Nowhere' in the build list"},
        {"quit runs quit events and stops", "quit\nexpect pref Counter 12345\n", 0, ""},
        // Arguments are all checked before the run: none of these may run a frame, abort or pass.
        {"load index past int", "wait 0.1\nload 99999999999\n", 2, "t.script:2: expected an integer, got '99999999999'"},
        {"load index past the build list", "wait 0.1\nload 2\n", 2, "t.script:2: no scene '2' in the build list (2 scenes)"},
        {"load last index", "load 1\nexpect scene Second\n", 0, ""},
        {"expect scene index past int", "expect scene 99999999999\n", 2, "expected an integer"},
        {"expect scene index past the build list", "expect scene 7\n", 2, "no scene '7' in the build list"},
        {"wait too long", "wait 1e30\n", 2, "t.script:1: wait needs a time from 0 to 1000000 seconds, got 1e30"},
        {"wait negative", "wait -0.1\n", 2, "wait needs a time from 0"},
        {"unknown axis", "axis Horizontl 1\n", 2, "t.script:1: unknown axis 'Horizontl'"},
        {"unknown button", "button jump press\n", 2, "unknown button 'jump'"},
        {"known controls", "axis \"Mouse X\" 0.5\naxis Vertical -1\nbutton Sprint down\nbutton Jump press\n", 0, ""},
        {"call of an unknown type is checked first", "wait 0.1\ncall Counter Nope Run\n", 2, "t.script:2: unknown component type 'Nope'"},
        {"call of an unknown method", "call Counter Counter Fly\n", 2, "Counter has no registered method 'Fly'"},
        {"call without its argument", "call Counter Counter AddAmount\n", 2, "AddAmount takes a int argument"},
        {"teleport far away", "teleport Counter 1e6 0 0\n", 2, "teleport needs coordinates within 100000"},
    };
    for (auto& c : cases) {
        // Names the case in any failure below, since all of them share the same two checks.
        SCOPED_TRACE(c.name);
        RunResult r = Play(c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Runner, QuitEventsAndStoreSurviveTheRun) {
    // This directory lies outside the ones Play makes and deletes, so the second run finds the
    // store the first one left. It is cleared first, so that old values cannot make the test pass.
    fs::path data = fs::temp_directory_path() / ("runner-data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    EXPECT_EQ(Play("pref set Kept 7\nquit\n", {}, data.string()).status, 0);
    // Kept was set by the script and QuitSeen by the component's quit event, so the two
    // expectations cover both ways into the store. The print goes to standard output, not to the
    // error text.
    RunResult second = Play("expect pref Kept 7\nexpect pref QuitSeen 1\nprint pref Kept\n", {}, data.string());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("Kept = 7"), std::string::npos);
    fs::remove_all(data);
}

TEST(Runner, BadOptionsExitWithTwo) {
    // The scripts here are empty, so the status comes from the options alone.
    EXPECT_EQ(Play("", {"--step", "nope"}).status, 2);
    EXPECT_EQ(Play("", {"--bogus"}).status, 2);
    EXPECT_EQ(Play("", {"--seed", "-1"}).status, 2);
    EXPECT_EQ(Play("", {"--step", "1e-30"}).status, 2); // would overflow the frame count of any wait
    // A small step is still accepted: the limit lies somewhere between this one and the refused
    // one above.
    EXPECT_EQ(Play("", {"--step", "0.0001"}).status, 0);
    // The path exists but is a directory, so a mere check for existence would let it through.
    RunResult dir = Play("", {"--script", fs::temp_directory_path().string()});
    EXPECT_EQ(dir.status, 2);
    EXPECT_NE(dir.err.find("not a script file"), std::string::npos) << dir.err;
}

// The object stands at 0 on the axes tested, and both ends of the range belong to it: "y 0 0"
// passes. A missing camera or texture is a failed expectation, while an unknown field such as w is
// refused before the run. A touch line takes groups of four words, one group per finger, so eight
// words move two fingers at once and a fifth word alone is an incomplete group.
TEST(Runner, MenuViewCommandsPassOnlyInsideTheirRange) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"expect between Counter x -0.01 0.01\nexpect between Counter y 0 0\n", 0, ""},
        {"expect between Counter x 0.01 1\n", 1, "t.script:1: expected Counter x in [0.01, 1], got 0"},
        {"expect between Counter z -1 -0.01\n", 1, "expected Counter z in [-1, -0.01]"},
        {"expect between Counter size 1 2\n", 1, "expected a Camera on Counter"},
        {"expect between Counter w 0 1\n", 2, "needs x, y, z or size, got 'w'"},
        {"expect texture Plain no\n", 1, "expected Plain _MainTex no, got no texture"},
        {"expect texture Counter _EmissionMap x\n", 1, "expected Counter _EmissionMap x, got no texture"},
        {"touch 0 began 10 10\ntouch 0 moved 20 10 1 began 5 5\ntouch 0 ended 20 10\n", 0, ""},
        {"touch 0 began 10\n", 2, "usage: touch FINGER PHASE X Y"},
        {"touch 0 began 10 10 1\n", 2, "usage: touch FINGER PHASE X Y"},
        {"touch 0 press 10 10\n", 2, "a touch phase is began, moved, stationary, ended or canceled, got 'press'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = Play(c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

namespace {
// Only checks the script and never runs it, so the world needs no scene or objects. Errors from
// parsing are caught along with those from validation, and an empty result means the script was
// accepted.
std::string ValidationError(app::Runner& r, const std::string& text) {
    try {
        r.Validate(app::ParseScript(text, "t.script"));
    } catch (const app::ScriptError& e) {
        return e.what();
    }
    return "";
}
} // namespace

// The known commands are the registered ones: a runner missing a group says which
// commands exist elsewhere, and the README's table lists exactly the registered set.
TEST(Runner, KnownCommandsAreTheRegisteredOnesAndTheReadmeListsThem) {
    engine::World world;
    app::Runner coreOnly(world, 1.0f / 60.0f);
    // Only the core group is added, so a command from another group is known but not available
    // here, while a misspelt one is unknown. The two messages tell a user whether to correct the
    // script or use another build.
    app::AddCoreCommands(coreOnly);
    EXPECT_EQ(ValidationError(coreOnly, "click Canvas/Play\n"), "t.script:1: command 'click' is not available in this build");
    EXPECT_EQ(ValidationError(coreOnly, "expect text A B\n"), "t.script:1: command 'expect' is not available in this build");
    EXPECT_EQ(ValidationError(coreOnly, "clicks Canvas/Play\n"), "t.script:1: unknown command 'clicks'");
    EXPECT_EQ(ValidationError(coreOnly, "frames 1\n"), "");

    // The README is looked up next to the content directory, so the test does not depend on the
    // directory it is started from.
    std::ifstream readme(std::string(CATGAME_CONTENT_DIR) + "/../README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    std::set<std::string> documented;
    std::string line;
    while (std::getline(readme, line)) {
        // Only table rows whose first cell opens with a backtick are read; headings, separators
        // and prose are passed over.
        if (line.rfind("| `", 0) != 0) continue;
        // Keeps the first cell without the bar and space before it: "| `wait S` | text" becomes
        // "`wait S`".
        std::string cell = line.substr(2, line.find(" |", 2) - 2);
        // Each `...` of the first cell starts with the command's words, then its arguments.
        for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', cell.find('`', at + 1) + 1)) {
            // Takes the text between the backtick at "at" and the next one: in "`wait S`" they
            // stand at 0 and 7, which leaves the six characters "wait S". The loop then looks for
            // an opening backtick past the closing one.
            std::istringstream words(cell.substr(at + 1, cell.find('`', at + 1) - at - 1));
            std::string first, second;
            words >> first >> second;
            const auto& known = app::Runner::KnownCommands();
            // The second word may be part of the command or its first argument, and only the
            // registered names can tell. If the pair is not registered, the first word is taken
            // alone. A command without arguments leaves the second word empty, so its pair ends in
            // a space and falls back the same way.
            bool two = std::find(known.begin(), known.end(), first + " " + second) != known.end();
            documented.insert(two ? first + " " + second : first);
        }
    }
    const auto& known = app::Runner::KnownCommands();
    std::set<std::string> registered(known.begin(), known.end());
    // Equality works both ways: a command missing from the README fails, and so does a row for a
    // command that no longer exists. As sets, they ignore order and a command listed in several
    // rows.
    EXPECT_EQ(documented, registered);
}
