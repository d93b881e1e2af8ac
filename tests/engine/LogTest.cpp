// Where log lines go: the terminal keeps to its level, the file and the sinks get everything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

using namespace engine;

namespace {
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    // For a missing or empty file this only sets the fail bit on s, and str() still returns an
    // empty string.
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(Log, TerminalLevelFiltersOnlyTheTerminal) {
    // The process id keeps test runs that share the temp folder from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("log-test-" + std::to_string(::getpid()) + ".log");
    // Old content is planted so that the check further down can tell whether SetFile, called with
    // false, empties the file or appends to it.
    std::ofstream(path) << "[info] from the last session\n";
    ASSERT_TRUE(Log::SetFile(path.string(), false));
    LogCapture capture;
    Log::SetStderrLevel(LogLevel::Warning);
    // Stderr is captured twice, once per level, so the Info line must be absent from the first
    // text and its counterpart present in the second.
    testing::internal::CaptureStderr();
    Log::Info("in air");
    Log::Warning("a warning");
    Log::Error("an error");
    std::string terminal = testing::internal::GetCapturedStderr();
    Log::SetStderrLevel(LogLevel::Info);
    testing::internal::CaptureStderr();
    Log::Info("verbose again");
    std::string verbose = testing::internal::GetCapturedStderr();
    Log::SetFile("");

    EXPECT_EQ(terminal.find("in air"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("[warning] a warning"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("[error] an error"), std::string::npos) << terminal;
    EXPECT_NE(verbose.find("[info] verbose again"), std::string::npos);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "in air"));
    std::string file = Read(path);
    EXPECT_EQ(file.find("last session"), std::string::npos) << "a fresh file starts empty";
    EXPECT_NE(file.find("[info] in air"), std::string::npos) << file;
    EXPECT_NE(file.find("[error] an error"), std::string::npos) << file;
    std::filesystem::remove(path);

    // The file was just removed and the folders below it do not exist, so opening must fail, and
    // SetFile must say so by returning false.
    EXPECT_FALSE(Log::SetFile((path / "no" / "such" / "dir.log").string()));
}
