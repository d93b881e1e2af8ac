/*
 * Damages copies of the game's content and checks that start-up refuses them with a message naming
 * the place. The tests reach the check in three ways: through GameHost in this process, by calling
 * CheckContentUnlessStamped directly, and by running the built game through the shell. Many cases
 * use a trick: the content is bad on purpose, so a start that succeeds proves that a stamp made it
 * skip the check. Each ContentCopy has its own folder, which also holds the data folders and
 * stamps of its runs.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/ContentCheck.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text, so a missing stamp never equals a real one.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A copy of the real content to damage, removed afterwards.
struct ContentCopy {
    fs::path root;
    ContentCopy() {
        // The counter separates the copies made in one process, the process id those of tests
        // running side by side.
        root = fs::temp_directory_path() / ("badinput-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(CATGAME_CONTENT_DIR, root / "content", fs::copy_options::recursive);
    }
    // Pass a ContentCopy by reference: a copied object would remove the folder when it goes, while
    // the first one still needs it.
    ~ContentCopy() { fs::remove_all(root); }
    fs::path File(const std::string& rel) const { return root / "content" / rel; }
    // Changes the first match only. The assertion catches damage that no longer applies because
    // the content was edited; it ends this method, not the calling test, which goes on with the
    // failure recorded.
    void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = ReadAll(File(rel));
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << rel << " has no '" << from << "'";
        text.replace(at, from.size(), to);
        std::ofstream(File(rel), std::ios::trunc) << text;
    }
    // Start-up as the player and the runner do it; false when refused.
    bool Start(std::vector<std::string> extra = {}) const {
        // The data folder lies beside the content, not in it, so a stamp written there does not
        // change the content's hash.
        std::vector<std::string> args = {"--headless", "--content", (root / "content").string(), "--data-dir",
                                         (root / "data").string()};
        // Added last, so that an option given again here, such as a second --content, comes after
        // the default one.
        args.insert(args.end(), extra.begin(), extra.end());
        app::GameHost host(app::ParseOptions(args));
        return host.Start();
    }
    static inline int counter = 0;
};

} // namespace

// Content is checked whole before the first frame: a fault in a scene or file that is not the
// entry scene used to surface only when reached (or never: a blank menu for ever).
TEST(ContentAtStart, EveryContentFileIsCheckedBeforeTheFirstFrame) {
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        std::string to;
        const char* message; // in the error, after "content refused: "
    } cases[] = {
        {"unknown component in the menu", "scenes/menu.yaml", "      - {type: AudioListener}", "      - {type: Nope}",
         "scenes/menu.yaml:9: unknown component 'Nope'"},
        {"duplicate key in a level", "scenes/gameplay_home.yaml", "    name: GameManager\n",
         "    name: GameManager\n    name: Again\n", "gameplay_home.yaml:8: duplicate key 'name'"},
        {"build list as a plain text", "build.yaml", "scenes:\n  - entry.yaml", "just words #",
         "build.yaml:2: expected a map at the top of the file, got a text"},
        {"project file as a list", "project.yaml", "tags: [", "- [", "project.yaml:2: expected a map at the top of the file, got a list"},
        {"materials as a plain text", "materials.yaml", "materials:", "oops", "materials.yaml"},
        {"bad animator", "animators/Granny.yaml", "type: float, default: 0", "type: colour, default: 0", "animators/Granny.yaml:4:"},
        {"bad audio catalogue", "audio.yaml", "btn_pop: 0.25", "btn_pop: -1", "audio.yaml:3: clip 'btn_pop' needs a length"},
        {"bad resource", "resources/LevelsHome/LevelGem.yaml", "  - name: Gem 1\n", "  - name: Gem 1\n    colour: red\n",
         "LevelGem.yaml:5: unknown object key 'colour'"},
        {"scene name longer than a file name", "build.yaml", "  - entry.yaml", "  - " + std::string(300, 'e') + ".yaml",
         "build.yaml:3: no scene file 'eeee"},
        {"level far away", "scenes/gameplay_office.yaml", "scale: [20.3, 0.2, 20.3]", "scale: [9000, 0.2, 20.3]",
         "gameplay_office.yaml:0: navigation: the static geometry spans"},
    };
    // A fresh copy for each case, so that only one fault is present and the message must come from
    // it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy copy;
        copy.Replace(c.file, c.from, c.to);
        engine::LogCapture log;
        EXPECT_FALSE(copy.Start());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
        // On a miss, everything that was logged goes into the test's output, to show what the
        // check said instead.
        if (!log.Contains(engine::LogLevel::Error, c.message))
            for (auto& l : log.Lines()) ADD_FAILURE() << l.text;
    }
    // The counterpart: the same content undamaged starts, so the refusals above come from the
    // damage and not from the copying.
    ContentCopy good;
    EXPECT_TRUE(good.Start());
}

// A start after one that passed the same content skips the check; any edit, or a stamp that
// cannot be read as one, brings it back.
TEST(ContentAtStart, AStampSkipsTheCheckOnlyForContentThatPassed) {
    ContentCopy copy;
    fs::path stamp = copy.root / "data" / "content-checked";
    ASSERT_TRUE(copy.Start());
    ASSERT_TRUE(fs::exists(stamp));
    std::string passed = ReadAll(stamp);

    // Edited after the pass: checked again and refused, and the stamp of the good content stays.
    copy.Replace("scenes/menu.yaml", "      - {type: AudioListener}", "      - {type: Nope}");
    {
        engine::LogCapture log;
        EXPECT_FALSE(copy.Start());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenes/menu.yaml:9: unknown component 'Nope'"));
    }
    // The refused start must neither remove the earlier stamp nor replace it with one for the bad
    // content.
    EXPECT_EQ(ReadAll(stamp), passed);

    // The stamp is what skips the check: one made for this bad content lets it start.
    std::string hex = "0123456789abcdef";
    std::optional<uint64_t> found = app::ContentHash((copy.root / "content").string());
    ASSERT_TRUE(found);
    uint64_t hash = *found;
    std::string digits;
    // Writes the hash as 16 lower-case digits, highest four bits first: shift 60 gives the first
    // digit and shift 0 the last, so 0x1f becomes fourteen zeros and "1f".
    for (int shift = 60; shift >= 0; shift -= 4) digits += hex[(hash >> shift) & 15];
    std::string header = "catgame content check 1\n";
    std::ofstream(stamp, std::ios::trunc) << header << digits << "\n";
    EXPECT_TRUE(copy.Start());

    std::string near = digits;
    // Changes the last of the 16 digits and nothing else, which leaves a well-formed stamp for a
    // different hash: a 0 becomes 1, anything else becomes 0.
    near[15] = near[15] == '0' ? '1' : '0';
    std::string upper = digits;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        std::string text;
        bool damaged;
    } stamps[] = {
        {"another content's hash", header + near + "\n", false},
        {"empty", "", true},
        {"cut short", header + digits.substr(0, 15) + "\n", true},
        {"no line end", header + digits, true},
        {"one digit more", header + digits + "0\n", true},
        {"words after it", header + digits + "\nok\n", true},
        {"capital digits", header + upper + "\n", upper != digits},
        {"another header", "catgame content check 0\n" + digits + "\n", true},
        {"the hash alone", digits + "\n", true},
    };
    for (auto& c : stamps) {
        SCOPED_TRACE(c.name);
        std::ofstream(stamp, std::ios::trunc | std::ios::binary) << c.text;
        engine::LogCapture log;
        // The content still has the unknown component, so a refusal shows that this stamp did not
        // skip the check.
        EXPECT_FALSE(copy.Start());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown component 'Nope'"));
        // The warning is for text that is not a stamp at all. A well-formed one with another hash
        // is what any edit leaves behind, and brings the check back silently.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "content check stamp is damaged"), c.damaged);
    }

    // A stamp that cannot be written costs the next start a check, not this one its start.
    ContentCopy good;
    // A folder with something in it stands where the stamp file belongs, so the file cannot be put
    // there.
    fs::create_directories(good.root / "data" / "content-checked" / "in the way");
    engine::LogCapture log;
    EXPECT_TRUE(good.Start());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot write the content check stamp"));
    // The failed write must not leave its temporary file in the data folder.
    EXPECT_FALSE(fs::exists(good.root / "data" / "content-checked.tmp"));
}

namespace {

// Builds the stamp's exact text: the header line, then the hash padded to 16 lower-case digits and
// a line end. 0xab gives fourteen zeros and "ab". The text is 41 characters, well within the
// buffer.
std::string StampFor(uint64_t hash) {
    char line[64];
    std::snprintf(line, sizeof(line), "catgame content check 1\n%016llx\n", static_cast<unsigned long long>(hash));
    return line;
}

// The real game, its exit status and what it printed.
struct GameRun {
    // Stays -1 when the command did not end by a normal exit, so it cannot be taken for an exit
    // status.
    int status = -1;
    std::string output;
};
// The command goes through the shell. The binary and the output file are quoted here, but `args`
// is passed as it is, so callers quote the paths in it themselves. Error output is joined to
// normal output, and the file is read at once because the next run may write over it.
GameRun RunGame(const std::string& args, const fs::path& outFile) {
    std::string cmd = std::string("'") + CATGAME_BINARY + "' " + args + " >'" + outFile.string() + "' 2>&1";
    int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(outFile)};
}

} // namespace

// The stamp the build leaves beside the game skips the check only for the exact content and the
// exact executable it was made for, and the game never writes it.
TEST(ContentAtStart, ABuildStampIsTrustedOnlyForTheContentAndBinaryItWasMadeFor) {
    struct Case {
        const char* name;
        std::function<void(const ContentCopy&)> after; // done once the stamp is written
        // /proc/self/exe is this test program, which also runs the check, so that stamp fits; a
        // hash made with the game's binary must not, though the content is the same.
        const char* exe;                               // the build the stamp was made for
        bool trusted;
        bool damaged = false;
    } cases[] = {
        {"made for it", [](const ContentCopy&) {}, "/proc/self/exe", true},
        {"one byte changed in one file", [](const ContentCopy& c) { c.Replace("audio.yaml", "btn_pop: 0.25", "btn_pop: 0.26"); },
         "/proc/self/exe", false},
        {"a file added", [](const ContentCopy& c) { std::ofstream(c.File("notes.txt")) << "x"; }, "/proc/self/exe", false},
        {"a file removed", [](const ContentCopy& c) { fs::remove(c.File("sandbox/default.yaml")); }, "/proc/self/exe", false},
        {"another build's stamp", [](const ContentCopy&) {}, CATGAME_BINARY, false},
        {"damaged", [](const ContentCopy& c) { std::ofstream(c.root / "build" / "content-checked") << "junk"; },
         "/proc/self/exe", false, true},
    };
    // The check is called here directly and not through GameHost, so the component types are
    // registered by hand first.
    app::RegisterAllTypes();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Content the check refuses, so a skipped check shows as a pass.
        ContentCopy copy;
        copy.Replace("scenes/menu.yaml", "      - {type: AudioListener}", "      - {type: Nope}");
        std::string content = (copy.root / "content").string();
        fs::path built = copy.root / "build" / "content-checked", data = copy.root / "data" / "content-checked";
        fs::create_directories(built.parent_path());
        // Taken after the damage and before `after` runs, so the stamp vouches for the bad content
        // exactly as it stands here, and each later edit makes it outdated.
        std::optional<uint64_t> hash = app::ContentHash(content, c.exe);
        ASSERT_TRUE(hash);
        std::ofstream(built, std::ios::binary) << StampFor(*hash);
        c.after(copy);
        // Read after the case's own change, so that in the damaged case the junk itself must
        // survive: the check may not repair the stamp.
        std::string before = ReadAll(built);
        engine::Project::Load(content);
        engine::LogCapture log;
        if (c.trusted) EXPECT_NO_THROW(app::CheckContentUnlessStamped(content, data.string(), built.string()));
        else EXPECT_THROW(app::CheckContentUnlessStamped(content, data.string(), built.string()), engine::DataError);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "content check stamp is damaged"), c.damaged);
        EXPECT_EQ(ReadAll(built), before);
        // Holds in both outcomes: a skipped check writes no stamp, and refused content does not
        // earn one.
        EXPECT_FALSE(fs::exists(data));
        // The project is global state; clearing it lets the next round load its own copy.
        engine::Project::Reset();
    }
    // A full pass writes the data folder's stamp only.
    ContentCopy good;
    std::string content = (good.root / "content").string();
    fs::path built = good.root / "build" / "content-checked", data = good.root / "data" / "content-checked";
    fs::create_directories(built.parent_path());
    // A well-formed stamp for hash 0 does not fit this content, so the full check runs. Afterwards
    // the build's stamp must be unchanged and the data folder's must hold the real hash.
    std::ofstream(built) << StampFor(0);
    engine::Project::Load(content);
    EXPECT_NO_THROW(app::CheckContentUnlessStamped(content, data.string(), built.string()));
    EXPECT_EQ(ReadAll(built), StampFor(0));
    EXPECT_EQ(ReadAll(data), StampFor(*app::ContentHash(content)));
    engine::Project::Reset();
}

// The built game: its own content starts without the check or a bake (the build did both);
// other content folders, even a copy, are checked at start; --check-content refuses bad content
// with file and line, and leaves nothing beside the game.
TEST(ContentAtStart, TheBuiltGameTrustsItsBuildOnlyForItsOwnContent) {
    fs::path buildStamp = fs::path(CATGAME_BINARY).parent_path() / "content-checked";
    ASSERT_TRUE(fs::exists(buildStamp)) << "the build writes it beside the game";
    std::string stampBefore = ReadAll(buildStamp);
    ContentCopy copy;
    fs::path out = copy.root / "out.txt";
    auto data = [&](const char* name) { return (copy.root / name).string(); };
    // Counts the entries of a run's navcache folder. A folder that does not exist sets the error
    // code and counts as 0 instead of throwing, which the first run relies on.
    auto meshes = [&](const char* name) {
        std::error_code ec;
        auto it = fs::directory_iterator(copy.root / name / "navcache", ec);
        return ec ? 0 : int(std::distance(it, fs::directory_iterator()));
    };

    // No --content, so the game takes its own. An empty data folder afterwards is the evidence: no
    // stamp means that it did not check, no mesh that it did not bake.
    GameRun own = RunGame("--headless --seconds 0 --scene 2 --data-dir '" + data("own") + "'", out);
    EXPECT_EQ(own.status, 0) << own.output;
    EXPECT_FALSE(fs::exists(copy.root / "own" / "content-checked")) << "checked at start";
    EXPECT_EQ(meshes("own"), 0) << "baked at start";

    std::string content = (copy.root / "content").string();
    // Holds the same files as the game's own content, yet the stamp in its data folder shows that
    // the check ran.
    GameRun other = RunGame("--headless --seconds 0 --content '" + content + "' --data-dir '" + data("other") + "'", out);
    EXPECT_EQ(other.status, 0) << other.output;
    EXPECT_TRUE(fs::exists(copy.root / "other" / "content-checked"));

    GameRun check = RunGame("--check-content --content '" + content + "' --data-dir '" + data("check") + "'", out);
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(fs::exists(copy.root / "check" / "content-checked"));
    EXPECT_GT(meshes("check"), 0);

    // Damaged only now, because the two runs before need this copy to pass.
    copy.Replace("scenes/menu.yaml", "      - {type: AudioListener}", "      - {type: Nope}");
    GameRun refused = RunGame("--check-content --content '" + content + "' --data-dir '" + data("refused") + "'", out);
    // Status 3 is how the game reports refused content, apart from the 0 of a check that passed.
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.output.find("content refused: " + content + "/scenes/menu.yaml:9: unknown component 'Nope'"),
              std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists(copy.root / "refused" / "content-checked"));
    EXPECT_EQ(ReadAll(buildStamp), stampBefore);
}

TEST(ContentAtStart, OddContentFoldersAndOptionsAreNamed) {
    ContentCopy copy;
    fs::remove(copy.File("scenes/menu.yaml"));
    // The link points to itself, so the name exists but opening it fails. The error must give that
    // reason, not just call the file missing.
    fs::create_symlink(copy.File("scenes/menu.yaml"), copy.File("scenes/menu.yaml"));
    engine::LogCapture log;
    EXPECT_FALSE(copy.Start());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "build.yaml:4: no scene file 'menu.yaml' (Too many levels of symbolic links)"));
    // One capture serves all three starts, which works because each expected message names its own
    // path.
    EXPECT_FALSE(copy.Start({"--content", "/no/such/folder"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "content folder /no/such/folder is missing"));
    EXPECT_FALSE(copy.Start({"--log", "/no/such/folder/log.txt"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "--log /no/such/folder/log.txt: cannot write the file"));
    // An empty value is refused while the options are parsed, before any host exists.
    for (const char* opt : {"--data-dir", "--content", "--script", "--log"})
        EXPECT_THROW(app::ParseOptions({"--headless", opt, ""}), std::invalid_argument) << opt;
}
