/*
 * Tests the SQLite-backed preference store through its calls, its log output and its files on
 * disk. Each test gets its own temporary folder, and closing and reopening the store is how most
 * tests tell saved values from ones merely held in memory. Some tests damage or edit the file
 * between two opens, and one kills a child process right after a write. Prefs is a single static
 * store, so the fixture closes it before removing the folder.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Edits a prefs file behind the store's back, as a player with a SQLite tool would.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // The message is allocated by SQLite, so it is copied and then freed. The result is asserted
    // only after the close, because a failing ASSERT returns at once and would leave the database
    // open.
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

// Gives the number of matching lines, which lets a test demand exactly one warning and not just
// some warning.
int CountLines(const LogCapture& log, LogLevel level, const std::string& text) {
    auto lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    }));
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { FreshDir(); }
    void TearDown() override { RemoveDir(); }

    // Also called inside a test's loop, so it first closes the store and drops the previous
    // folder.
    void FreshDir() {
        RemoveDir();
        std::string tmpl = testing::TempDir() + "prefs-XXXXXX";
        // mkdtemp creates the folder and replaces the six X's in place, so tmpl holds the real
        // path only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void RemoveDir() {
        // Close comes before the delete so that no open database has its files removed underneath
        // it. This also runs from SetUp, when nothing is open and dir_ is still empty.
        Prefs::Close();
        // With an error code, a failed delete does not throw out of the teardown.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    std::string File() const { return dir_ + "/prefs.sqlite"; }

    // Moved-aside main files (not their -wal/-shm).
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> found;
        for (auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            bool side = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("prefs.sqlite.corrupt-") && !side) found.push_back(entry.path().string());
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string dir_;
};

TEST_F(PrefsTest, ValueSetRightBeforeSigkillSurvives) {
    // Includes zero, negatives and both ends of the int range.
    const std::vector<int> values = {1, 0, -1, -123456, INT_MIN, INT_MAX};
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string key = "Killed " + std::to_string(i);
        // Each value is written by its own child, which dies with no chance to close or flush
        // anything. The parent's store must be closed at this point, since a SQLite connection
        // must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            // A failed open exits with 2, and the signal check in the parent then reports it
            // instead of passing it off as a kill.
            if (!Prefs::Open(dir_)) _exit(2);
            Prefs::SetInt(key, values[i]);
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        // The child never closed, so the value lives only in the uncheckpointed log.
        EXPECT_TRUE(fs::exists(File() + "-wal"));

        ASSERT_TRUE(Prefs::Open(dir_));
        // 99 is not among the values, so a lost key cannot pass as a saved one.
        EXPECT_EQ(Prefs::GetInt(key, 99), values[i]) << key;
        Prefs::Close();
    }
    // Second pass: values from earlier rounds must also survive the later kills, and a leftover
    // log must not be taken for damage.
    ASSERT_TRUE(Prefs::Open(dir_));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Prefs::GetInt("Killed " + std::to_string(i), 99), values[i]) << i;
    EXPECT_TRUE(CorruptFiles().empty());
}

struct CorruptCase {
    const char* name;
    const char* reason; // part of the logged reason
    // Builds the unusable file at the given path before the store opens it.
    std::function<void(const std::string& file)> make;
};

TEST_F(PrefsTest, UnusableFileIsMovedAsideAndFreshStoreWorks) {
    const std::vector<CorruptCase> cases = {
        {"garbage bytes", "not a SQLite database",
         [](const std::string& file) {
             std::string garbage;
             // A fixed pattern starting 11, 48, 85, so every run writes the same bytes and they
             // never begin with SQLite's header text.
             for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37 + 11) & 0xff);
             WriteBytes(file, garbage);
             // The log has to move together with its file; left in place, it would sit beside the
             // fresh store.
             WriteBytes(file + "-wal", "stale log beside the garbage");
         }},
        {"damaged page", "integrity check failed",
         [](const std::string& file) {
             // With 1024-byte pages, 2000 rows spread the table over many pages, so one can be
             // ruined while the rest stay intact.
             std::string sql = "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO prefs SELECT 'Key number ' || i, i FROM n;";
             RawExec(file, sql);
             // Trash one leaf page in the middle; the schema page stays readable.
             std::string bytes = ReadBytes(file);
             ASSERT_GT(bytes.size(), 20u * 1024);
             // Bytes 10240 to 11263 are exactly page 11, counting from 1.
             std::fill(bytes.begin() + 10 * 1024, bytes.begin() + 11 * 1024, '\xA5');
             WriteBytes(file, bytes);
         }},
        {"value column not an integer", "wrong shape",
         [](const std::string& file) {
             RawExec(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a', 'b');");
         }},
        {"keys compared without case", "wrong shape",
         [](const std::string& file) {
             // Such a table would treat "Quest" and "quest" as one key, while the store keeps them
             // apart.
             RawExec(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER NOT NULL);");
         }},
        {"prefs is a view", "not a table",
         [](const std::string& file) { RawExec(file, "CREATE VIEW prefs AS SELECT 'a' AS key, 1 AS value;"); }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDir();
        // A neighbouring file, checked below, shows that only the store's own files are moved.
        WriteBytes(dir_ + "/save0.dat", "other data in the folder");
        c.make(File());
        // An ASSERT inside make leaves only the lambda or RawExec, so the test must stop here
        // itself.
        if (HasFatalFailure()) return;
        // Taken before Open, to prove later that the moved file is a byte-for-byte copy of what
        // was there.
        const std::string original = ReadBytes(File());
        const bool hadWal = fs::exists(File() + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(File() + "-wal") : "";

        LogCapture log;
        ASSERT_TRUE(Prefs::Open(dir_));
        auto moved = CorruptFiles();
        ASSERT_EQ(moved.size(), 1u);
        // Plain comparisons: a diff of binary files is unreadable.
        EXPECT_TRUE(ReadBytes(moved[0]) == original) << "moved-aside file differs from the original";
        if (hadWal) {
            EXPECT_TRUE(ReadBytes(moved[0] + "-wal") == originalWal) << "moved-aside log differs from the original";
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, File()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, moved[0]));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
        EXPECT_EQ(ReadBytes(dir_ + "/save0.dat"), "other data in the folder");

        EXPECT_EQ(Prefs::GetInt("a"), 0);
        // The damaged-page file did hold this key with the value 5, so reading 0 shows that
        // nothing was carried over into the fresh store.
        EXPECT_EQ(Prefs::GetInt("Key number 5"), 0);
        Prefs::SetInt("a", 42);
        Prefs::Close();
        // Drops the errors of the first open, so that the last check sees only the second one.
        log.Clear();
        ASSERT_TRUE(Prefs::Open(dir_));
        EXPECT_EQ(Prefs::GetInt("a"), 42);
        // Still one: reopening the fresh store must not move it aside too.
        EXPECT_EQ(CorruptFiles().size(), 1u);
        EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "the fresh store must open cleanly";
    }
}

TEST_F(PrefsTest, SecondCorruptionDoesNotOverwriteTheFirstMovedAsideFile) {
    LogCapture log;
    WriteBytes(File(), "first garbage, not a database at all");
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::Close();
    // The second move follows right after the first, so a name taken from a coarse clock alone
    // would collide.
    WriteBytes(File(), "second garbage, also not a database");
    ASSERT_TRUE(Prefs::Open(dir_));

    auto moved = CorruptFiles();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    // File names need not sort by age, so the contents are compared in sorted order instead.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first garbage, not a database at all");
    EXPECT_EQ(contents[1], "second garbage, also not a database");
}

TEST_F(PrefsTest, KeysAreExactAndPersistAcrossReopen) {
    // Keys that differ only in case, spaces or a suffix, along with SQL quoting, wildcards, a
    // parameter marker, non-ASCII text and the empty key.
    const std::vector<std::string> keys = {
        "PlayerCat", "PlayerCat0", "Quest", "quest", "QUEST", "a'); DROP TABLE prefs;--",
        "key with  spaces", " PlayerCat", "Kätzchen 猫 🐈", "", "%", "_", "?1",
    };
    ASSERT_TRUE(Prefs::Open(dir_));
    // Values start at 1, so none equals the built-in default of 0; "Quest", at index 2, gets 3.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 1);
    Prefs::SetInt("PlayerCat", 100); // overwrite, not a second entry
    Prefs::SetInt("Zero", 0);
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(dir_));
    for (size_t i = 0; i < keys.size(); ++i) {
        int expected = keys[i] == "PlayerCat" ? 100 : static_cast<int>(i) + 1;
        EXPECT_EQ(Prefs::GetInt(keys[i], -7), expected) << "key '" << keys[i] << "'";
        EXPECT_TRUE(Prefs::HasKey(keys[i])) << "key '" << keys[i] << "'";
    }
    EXPECT_TRUE(Prefs::HasKey("Zero"));
    // A stored 0 must come back as 0 and not be treated as missing, which would give 5.
    EXPECT_EQ(Prefs::GetInt("Zero", 5), 0);

    for (const std::string unknown : {"PlayerCat1", "playercat", "Quest ", "Kätzchen"}) {
        EXPECT_FALSE(Prefs::HasKey(unknown)) << unknown;
        EXPECT_EQ(Prefs::GetInt(unknown), 0) << unknown;
        EXPECT_EQ(Prefs::GetInt(unknown, -5), -5) << unknown;
        // Even INT_MIN is passed through as a default, so it cannot double as an internal mark for
        // "not found".
        EXPECT_EQ(Prefs::GetInt(unknown, INT_MIN), INT_MIN) << unknown;
    }
    Prefs::Close();

    // One row per key: nothing merged, nothing duplicated, the table survived the quote.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // 13 keys plus "Zero" make 14 rows; overwriting "PlayerCat" adds none.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), static_cast<int>(keys.size()) + 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PrefsTest, HandEditedValueReadsDefaultWithOneWarningNamingTheKey) {
    // SQLite lets an INTEGER column hold text, fractions and blobs. The two large numbers lie one
    // step outside the int range: INT_MAX is 2147483647 and INT_MIN is -2147483648.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Text", "'lots'"},
        {"Real", "1.5"},
        {"Too big", "2147483648"},
        {"Too small", "-2147483649"},
        {"Blob", "X'00FF'"},
    };
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Untouched", 12);
    // The rows must exist first, because an UPDATE that matches nothing still succeeds and would
    // leave nothing to test.
    for (auto& [key, literal] : bad) Prefs::SetInt(key, 1);
    Prefs::Close();
    for (auto& [key, literal] : bad) RawExec(File(), "UPDATE prefs SET value = " + literal + " WHERE key = '" + key + "'");

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(CorruptFiles().empty()) << "a bad value must not throw the whole file away";
    EXPECT_EQ(Prefs::GetInt("Untouched"), 12);
    for (auto& [key, literal] : bad) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Prefs::GetInt(key, 7), 7);
        EXPECT_EQ(Prefs::GetInt(key), 0);
        EXPECT_TRUE(Prefs::HasKey(key));
        // Two reads and a HasKey came before this, so the warning is given once per key and not
        // once per read.
        EXPECT_EQ(CountLines(log, LogLevel::Warning, "'" + key + "'"), 1);

        Prefs::SetInt(key, -3); // the game can repair it
        EXPECT_EQ(Prefs::GetInt(key, 7), -3);
    }
}

TEST_F(PrefsTest, UseBeforeOpenFallsBackToMemoryWithOneWarning) {
    LogCapture log;
    // No Open has run and SetUp closed the store, so this read is what starts the in-memory store.
    // It gives the one warning; the calls after it stay quiet.
    EXPECT_EQ(Prefs::GetInt("Lives", 3), 3);
    Prefs::SetInt("Lives", 4);
    EXPECT_EQ(Prefs::GetInt("Lives", 3), 4);
    EXPECT_TRUE(Prefs::HasKey("Lives"));
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "before Open"), 1);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::CurrentPath(), "");
}

TEST_F(PrefsTest, FolderThatCannotBeCreatedFallsBackToMemory) {
    // A plain file stands where the folder should be, which blocks its creation even for root.
    WriteBytes(dir_ + "/not-a-folder", "x");
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir_ + "/not-a-folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, dir_ + "/not-a-folder"));
    EXPECT_EQ(Prefs::CurrentPath(), "");
    // Open returned false, yet the store still takes and returns values for this session.
    Prefs::SetInt("a", 5);
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_EQ(ReadBytes(dir_ + "/not-a-folder"), "x");
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate getenv's pointer. The optional
        // keeps "was unset" apart from "was set but empty".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PrefsTest, OpenDefaultFollowsXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expectedDir;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and the path then comes from HOME.
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", dir_ + "/xdg", dir_ + "/xdg/catgame"},
        {"XDG_DATA_HOME unset", std::nullopt, dir_ + "/home/.local/share/catgame"},
        {"XDG_DATA_HOME empty", "", dir_ + "/home/.local/share/catgame"},
        {"XDG_DATA_HOME relative", "relative/dir", dir_ + "/home/.local/share/catgame"},
    };
    // Points HOME into the temporary folder, so the test leaves the real user's store alone.
    ScopedEnv home("HOME", (dir_ + "/home").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row only, so the variable is restored before the next row sets its own
        // value.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        EXPECT_EQ(Prefs::DefaultDataDir(), c.expectedDir);
        // The test creates none of these folders itself, so OpenDefault has to make the whole
        // path.
        ASSERT_TRUE(Prefs::OpenDefault());
        EXPECT_EQ(Prefs::CurrentPath(), c.expectedDir + "/prefs.sqlite");
        Prefs::SetInt("Opened", 1);
        EXPECT_TRUE(fs::exists(c.expectedDir + "/prefs.sqlite"));
        Prefs::Close();
    }
}

} // namespace
} // namespace engine
