#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ContentCheck.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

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
        root = fs::temp_directory_path() / ("badinput-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(CATGAME_CONTENT_DIR, root / "content", fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(root); }
    fs::path File(const std::string& rel) const { return root / "content" / rel; }
    void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = ReadAll(File(rel));
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << rel << " has no '" << from << "'";
        text.replace(at, from.size(), to);
        std::ofstream(File(rel), std::ios::trunc) << text;
    }
    // Start-up as the player and the runner do it; false when refused.
    bool Start(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--headless", "--content", (root / "content").string(), "--data-dir",
                                         (root / "data").string()};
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
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy copy;
        copy.Replace(c.file, c.from, c.to);
        engine::LogCapture log;
        EXPECT_FALSE(copy.Start());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
        if (!log.Contains(engine::LogLevel::Error, c.message))
            for (auto& l : log.Lines()) ADD_FAILURE() << l.text;
    }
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
    EXPECT_EQ(ReadAll(stamp), passed);

    // The stamp is what skips the check: one made for this bad content lets it start.
    std::string hex = "0123456789abcdef";
    std::optional<uint64_t> found = app::ContentHash((copy.root / "content").string());
    ASSERT_TRUE(found);
    uint64_t hash = *found;
    std::string digits;
    for (int shift = 60; shift >= 0; shift -= 4) digits += hex[(hash >> shift) & 15];
    std::string header = "catgame content check 1\n";
    std::ofstream(stamp, std::ios::trunc) << header << digits << "\n";
    EXPECT_TRUE(copy.Start());

    std::string near = digits;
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
        EXPECT_FALSE(copy.Start());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown component 'Nope'"));
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "content check stamp is damaged"), c.damaged);
    }

    // A stamp that cannot be written costs the next start a check, not this one its start.
    ContentCopy good;
    fs::create_directories(good.root / "data" / "content-checked" / "in the way");
    engine::LogCapture log;
    EXPECT_TRUE(good.Start());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot write the content check stamp"));
    EXPECT_FALSE(fs::exists(good.root / "data" / "content-checked.tmp"));
}

TEST(ContentAtStart, OddContentFoldersAndOptionsAreNamed) {
    ContentCopy copy;
    fs::remove(copy.File("scenes/menu.yaml"));
    fs::create_symlink(copy.File("scenes/menu.yaml"), copy.File("scenes/menu.yaml"));
    engine::LogCapture log;
    EXPECT_FALSE(copy.Start());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "build.yaml:4: no scene file 'menu.yaml' (Too many levels of symbolic links)"));
    EXPECT_FALSE(copy.Start({"--content", "/no/such/folder"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "content folder /no/such/folder is missing"));
    EXPECT_FALSE(copy.Start({"--log", "/no/such/folder/log.txt"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "--log /no/such/folder/log.txt: cannot write the file"));
    for (const char* opt : {"--data-dir", "--content", "--script", "--log"})
        EXPECT_THROW(app::ParseOptions({"--headless", opt, ""}), std::invalid_argument) << opt;
}
