/*
 * Checks the analytics log in memory and on disk. Each logged event is kept in a list, and with a
 * data folder set it is also appended to a file as one JSON object per line. The log, its folder
 * and the clock are global, so the fixture sets them up and restores them around each test. A
 * manual clock makes the written times exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "services/analytics/Analytics.h"

using services::Analytics;

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::TempDir() + "/analytics_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        // The log is appended to, so lines left by an earlier run would break the exact comparison
        // of the file.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        clock = std::make_shared<engine::ManualClock>(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
        engine::Clock::Set(clock);
        Analytics::ClearEvents();
    }
    void TearDown() override {
        Analytics::SetDataDir("");
        Analytics::ClearEvents();
        // The clock is handed back after the test, so later tests do not run on this one's frozen
        // time.
        engine::Clock::Set(nullptr);
    }
    std::vector<std::string> FileLines() {
        std::ifstream in(dir + "/analytics.jsonl");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    std::string dir;
    std::shared_ptr<engine::ManualClock> clock;
};
} // namespace

TEST_F(AnalyticsTest, JsonEscaping) {
    struct Case {
        std::string in, out;
    };
    // The two inputs with control bytes pass an explicit length; for the one with an embedded
    // zero, a plain literal would end at that zero. Bytes above 0x7f, as in the UTF-8 umlaut, go
    // through unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"say \"meow\"", "say \\\"meow\\\""},
        {"C:\\cat", "C:\\\\cat"},
        {"a\nb\tc\r", "a\\nb\\tc\\r"},
        {std::string("x\x01y\x1f", 4), "x\\u0001y\\u001f"},
        {std::string("nul\0!", 5), "nul\\u0000!"},
        {"k\xc3\xa4tzchen", "k\xc3\xa4tzchen"},
    };
    for (const Case& c : cases) EXPECT_EQ(Analytics::JsonEscape(c.in), c.out) << c.in;
}

TEST_F(AnalyticsTest, EventsAreKeptAndAppendedAsJsonLines) {
    Analytics::SetDataDir(dir);
    Analytics::LogEvent("level_start");
    clock->Advance(1.5);
    // The integer exceeds 32 bits, so a narrowed value would show. The quote and line break in the
    // text must come out escaped, or the event would spread over two lines.
    Analytics::LogEvent("level_end", {{"level", 3}, {"time", 42.5}, {"granny", "said \"shoo\"\n"}, {"coins", 1234567890123LL}});
    ASSERT_EQ(Analytics::Events().size(), 2u);
    EXPECT_EQ(Analytics::Events()[1].params.size(), 4u);
    // Whole seconds are written without a fraction, and the 1.5 s advance appears as 1700000001.5.
    // Parameters keep the order in which they were given.
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"event":"level_start","time":1700000000,"params":{}})",
                               R"({"event":"level_end","time":1700000001.5,"params":{"level":3,"time":42.5,"granny":"said \"shoo\"\n","coins":1234567890123}})"}));

    // A non-finite number would break the line for every reader.
    Analytics::LogEvent("odd", {{"ratio", std::nan("")}});
    EXPECT_NE(FileLines().back().find(R"("ratio":null)"), std::string::npos) << FileLines().back();
}

TEST_F(AnalyticsTest, WriteFailureIsLoggedOnceAndKeepsEvents) {
    // The parent folders do not exist, so both writes fail, yet the events must stay in memory and
    // the error must not repeat.
    Analytics::SetDataDir(dir + "/missing/folder");
    engine::LogCapture logs;
    Analytics::LogEvent("a");
    Analytics::LogEvent("b");
    EXPECT_EQ(Analytics::Events().size(), 2u);
    int errors = 0;
    for (auto& l : logs.Lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(AnalyticsTest, NamelessEventIsDropped) {
    engine::LogCapture logs;
    Analytics::LogEvent("");
    EXPECT_TRUE(Analytics::Events().empty());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "needs a name"));
}
