/*
 * Checks what the store does when file permissions stand in its way. For each row the parent saves
 * Coins = 7, closes the store and tightens the modes; a forked child without root rights then
 * reopens it, reads, writes and sends a one-line summary back through a pipe. The parent compares
 * that summary, restores the modes and checks that the file's bytes are unchanged.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs fn in a child as an unprivileged user (root may read and write any file) and
// returns what it reported.
std::string AsPlainUser(const std::function<std::string()>& fn) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group goes first, because after setuid the process may no longer change it.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string out = fn();
        ssize_t written = write(fds[1], out.data(), out.size());
        // _exit skips the exit handlers and the rest of the test run, which belong to the parent.
        _exit(written == ssize_t(out.size()) ? 0 : 4);
    }
    // While the parent holds a write end open, read never reports the end and the loop below would
    // hang.
    close(fds[1]);
    std::string out;
    char buf[256];
    // Drain the pipe before waiting: a child blocked on a full pipe would never exit. A child that
    // ends early yields empty text, which fails the comparison.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// A healthy store the player cannot write (or read) is never mistaken for a damaged one.
TEST(PrefsAccess, AHealthyStoreWithoutWriteAccessIsReadNotReplaced) {
    struct Case {
        const char* name;
        mode_t fileMode, dirMode;
        const char* want; // what the child reports
    } cases[] = {
        {"read-only file", 0444, 0777, "read 7, after a write 7, read-only 1, warnings 1, errors 1, moved 0, notice 1"},
        {"read-only folder", 0444, 0555, "read 7, after a write 7, read-only 1, warnings 1, errors 1, moved 0, notice 1"},
        {"unreadable file", 0000, 0777, "read 0, after a write 8, read-only 0, warnings 0, errors 1, moved 0, notice 1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test runs going on at the same time out of each other's folder.
        std::string dir = testing::TempDir() + "prefs-access-" + std::to_string(::getpid());
        fs::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Prefs::SetInt("Coins", 7);
        Prefs::Close();
        std::string file = dir + "/prefs.sqlite";
        const std::string before = ReadBytes(file);
        chmod(file.c_str(), c.fileMode);
        chmod(dir.c_str(), c.dirMode);
        std::string got = AsPlainUser([&] {
            LogCapture log;
            Prefs::Open(dir);
            int read = Prefs::GetInt("Coins");
            Prefs::SetInt("Coins", 8);
            // Two different writes, yet the read-only rows expect a single "not saved" warning.
            Prefs::SetInt("Other", 1);
            // A read-only store still answers 7, while the unreadable one starts at 0 and keeps
            // the 8 for this session.
            int after = Prefs::GetInt("Coins");
            bool ro = Prefs::IsReadOnly();
            bool notice = !Prefs::Notice().empty();
            Prefs::Close();
            int warnings = 0, errors = 0;
            for (auto& l : log.Lines()) {
                if (l.level == LogLevel::Warning && l.text.find("not saved") != std::string::npos) ++warnings;
                if (l.level == LogLevel::Error && l.text.find(file) != std::string::npos) ++errors;
            }
            int moved = 0;
            for (auto& e : fs::directory_iterator(dir)) moved += e.path().filename().string().find("corrupt") != std::string::npos;
            return "read " + std::to_string(read) + ", after a write " + std::to_string(after) + ", read-only " +
                   std::to_string(ro) + ", warnings " + std::to_string(warnings) + ", errors " + std::to_string(errors) +
                   ", moved " + std::to_string(moved) +
                   ", notice " + std::to_string(notice);
        });
        EXPECT_EQ(got, c.want);
        // Without the old modes, a user other than root could neither read a 0000 file nor delete
        // from a 0555 folder.
        chmod(dir.c_str(), 0755);
        chmod(file.c_str(), 0644);
        EXPECT_TRUE(ReadBytes(file) == before) << "the store was changed";
        fs::remove_all(dir);
    }
}

} // namespace
} // namespace engine
