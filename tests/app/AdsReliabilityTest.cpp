/*
 * Runs the real game host without a display, once for each of two sandbox profiles, and checks its
 * books afterwards. RunSoak steps the world in half-second rounds, answering the ad on screen or
 * else asking for one, and tallies what it did in a Soak. The rewards are counted from the
 * services log and the coins from the prefs, so the test compares two separate records of the same
 * run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "app/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/GameManager.h"
#include "services/sandbox/Sandbox.h"

// A soak of the full-screen ads: the game in play asks for rewarded coins, interstitials and
// app-open ads while the "player" answers every ad at random (close, skip, click) from a seed.
// The coins must equal 100 per rewarded ad that paid, the time scale must be 1 after every
// close, and the run must not stall. The long form runs 600 s of game time:
//   CATGAME_ADS_SOAK_SECONDS=600 tests/app_tests --gtest_filter='AdsReliability*'
namespace fs = std::filesystem;

namespace {

struct Soak {
    int rewardsPaid = 0;
    int closes = 0, skips = 0, clicks = 0, asks = 0;
    int coinsGained = 0;
    bool timeScaleAfterEveryClose = true;
    // Stays -1 when the host does not start or no scene is active at the end, which fails the
    // test's check for scene 2.
    int scene = -1;
};

// Counts matching lines, not matches: two hits on one line count once. A file that cannot be
// opened gives 0.
int CountLines(const std::string& file, const std::string& what) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(what) != std::string::npos ? 1 : 0;
    return n;
}

Soak RunSoak(const std::string& profile, double seconds, unsigned seed) {
    Soak s;
    // The process id and the profile's name keep parallel runs apart; whatever an earlier run left
    // under that name is removed first.
    fs::path data = fs::temp_directory_path() / ("ads-soak-" + std::to_string(::getpid()) + "-" + profile);
    fs::remove_all(data);
    {
        app::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.seed = seed;
        o.sandbox = std::string(CATGAME_TEST_FIXTURES) + "/../../content/sandbox/" + profile;
        app::GameHost host(o);
        if (!host.Start()) return s;
        engine::World& world = host.World();
        engine::Prefs::SetInt("ConsentAd", 1);
        engine::Prefs::SetInt("StartCut", 1);
        engine::Prefs::SetInt("FirstOpen", 1);
        const float dt = 1 / 30.f;
        auto run = [&](double t) {
            // Rounds to whole frames: 0.5 / dt comes to just under 15 in floating point, and
            // cutting it off would run 14 frames.
            for (int i = 0, n = int(t / dt + 0.5); i < n; ++i) world.Frame(dt);
        };
        run(8); // the splash, then the menu
        world.LoadScene(2);
        run(1);
        // Cleared only after the play scene has loaded, so the balance at the end is what the soak
        // itself earned.
        engine::Prefs::SetInt("CatCoins", 0);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        // `t` counts the half-second rounds only, so 60 s makes 120 rounds; the short runs inside
        // a round come on top.
        for (double t = 0; t < seconds; t += 0.5) {
            run(0.5);
            const services::FullScreenAd* ad = services::AdScreen::Current();
            if (ad) {
                double r = u(rng);
                // One draw decides: 15% click, 30% close, 15% skip, and in the remaining 40% the
                // ad stays up for another round.
                if (r < 0.15) {
                    services::AdScreen::Click(ad->network + ":" + ad->format);
                    ++s.clicks;
                } else if (r < 0.45) {
                    services::AdScreen::Close(true);
                    ++s.closes;
                } else if (r < 0.6) {
                    services::AdScreen::Close(false);
                    ++s.skips;
                } else {
                    continue; // the player watches on
                }
                // A click need not end the ad, so the time scale is checked only once no ad is up,
                // and after 6 frames for the game to react.
                if (!services::AdScreen::Current()) {
                    run(0.2);
                    if (engine::Time::timeScale() != 1.0f) s.timeScaleAfterEveryClose = false;
                }
                continue;
            }
            auto* gm = game::GameManager::instance.Get();
            double r = u(rng);
            if (!gm) continue;
            // 20% ask for rewarded coins, 10% for an interstitial, 10% leave the app for 3 frames
            // and come back; otherwise the game just plays on.
            if (r < 0.2) {
                gm->ShowRewardedCoins();
                ++s.asks;
            } else if (r < 0.3) {
                gm->ShowCompleteInterstitial();
                ++s.asks;
            } else if (r < 0.4) {
                engine::Application::SetFocused(false);
                run(0.1);
                engine::Application::SetFocused(true);
                ++s.asks;
            }
        }
        // Let what is on screen end and every answer arrive.
        if (services::AdScreen::Current()) services::AdScreen::Close(false);
        run(3);
        // An answer still on its way may have put up another ad during the last 3 seconds.
        if (services::AdScreen::Current()) services::AdScreen::Close(false);
        run(3);
        s.coinsGained = engine::Prefs::GetInt("CatCoins", 0);
        if (auto* scene = world.ActiveScene()) s.scene = scene->buildIndex;
    }
    std::string log = (data / "services.log").string();
    // A reward is logged under one of two event names. The quotes in the pattern keep longer names
    // from matching.
    s.rewardsPaid = CountLines(log, "\"name\":\"OnAdReceivedRewardEvent\"") + CountLines(log, "\"name\":\"OnUserEarnedReward\"");
    fs::remove_all(data);
    return s;
}

// Unset, zero, negative or not a number: all give the short run of 60 seconds.
double SoakSeconds() {
    const char* v = std::getenv("CATGAME_ADS_SOAK_SECONDS");
    double s = v ? std::atof(v) : 0;
    return s > 0 ? s : 60;
}

class AdsReliability : public ::testing::TestWithParam<const char*> {};

TEST_P(AdsReliability, RandomAnswersPayExactlyTheWatchedVideos) {
    Soak s = RunSoak(GetParam(), SoakSeconds(), 7);
    std::cout << GetParam() << ": " << s.asks << " asks, " << s.closes << " closes, " << s.skips << " skips, " << s.clicks
              << " clicks, " << s.rewardsPaid << " rewards, " << s.coinsGained << " coins\n";
    EXPECT_EQ(s.scene, 2) << "the run left play";
    // This and the next check keep the coin check from passing on nothing, as 0 coins for 0
    // rewards would.
    EXPECT_GT(s.asks, 10);
    EXPECT_GT(s.closes + s.skips, 3) << "few ads were seen";
    EXPECT_EQ(s.coinsGained, 100 * s.rewardsPaid) << s.rewardsPaid << " rewards reported";
    EXPECT_TRUE(s.timeScaleAfterEveryClose);
}

// Test names may hold only letters, digits and underscores, so the file names, with their dots and
// dashes, are turned into plain words.
INSTANTIATE_TEST_SUITE_P(Profiles, AdsReliability, ::testing::Values("default.yaml", "slow-and-failing.yaml"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')) == "default" ? std::string("Default") : std::string("SlowAndFailing"); });

} // namespace
