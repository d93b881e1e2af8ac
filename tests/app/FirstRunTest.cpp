#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameHost.h"

// Runs that follow each other against one store, as a player's launches do: the
// onboarding's stored steps decide what the next launch shows.
namespace fs = std::filesystem;

namespace {

int PlayRun(const std::string& script, const fs::path& data, std::string* err = nullptr) {
    fs::path file = data.parent_path() / "run.script";
    std::ofstream(file) << script;
    app::Options o = app::ParseOptions({"--headless", "--content", CATGAME_CONTENT_DIR, "--data-dir", data.string(),
                                        "--seed", "1", "--script", file.string()});
    testing::internal::CaptureStderr();
    app::GameHost host(o);
    int status = host.Start() ? host.RunScript() : 3;
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    return status;
}

class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("firstrun-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path Data() const { return root / "data"; }
    fs::path root;
};

// Up to the look step: the cut-scene ended by its reward (what the skip's ad pays
// with), the start and instruction pages passed.
const char* kToLookStep = R"(load 2
wait 0.5
call CutScene StartCutScene CutSceneEnd
expect pref StartCut 1
expect active GameManager/Canvas/TutorialObject/StartPage true
wait 1.1
click GameManager/Canvas/TutorialObject/StartPage/Card/StartButton
click GameManager/Canvas/TutorialObject/InstructionPage/Card/NextButton
expect active GameManager/Canvas/TutorialObject/LookPage true
expect pref lookPanel 0
)";

// A later launch: no cut-scene, no pages, the controls and the first arrow at once, the
// quest set up by the game manager, and the look pad and stick only look and move.
const char* kLaterRun = R"(load 2
wait 0.2
expect active CutScene false
expect active Cat true
expect active Granny true
expect active GameManager/Canvas/TutorialObject true
expect active GameManager/Canvas/TutorialObject/StartPage false
expect active GameManager/Canvas/TutorialObject/LookPage false
expect active GameManager/Canvas/PlayerControlls/LookPad true
expect active GameManager/Canvas/PlayerControlls/Joystick true
expect active GameManager/Canvas/PlayerControlls/ActionButtons true
expect active TutorialArrow true
expect text GameManager/Canvas/HUD/LevelPanel/MissionStatement "Pick Any Item and Throw on Papa Without getting caught!"
expect pref lookPanel 1
expect pref movePanel 1
axis "Mouse X" 0.5
axis Vertical 1
wait 2
axis "Mouse X" 0
axis Vertical 0
expect active GameManager/Canvas/TutorialObject/MovePage false
expect text GameManager/Canvas/HUD/LevelPanel/Progress/TargetsTxt "0 / 1"
)";

} // namespace

TEST_F(FirstRunTest, QuitDuringThePagesSkipsThemNextTime) {
    std::string err;
    ASSERT_EQ(PlayRun(std::string(kToLookStep) + "quit\n", Data(), &err), 0) << err;
    ASSERT_EQ(PlayRun(std::string("expect pref FirstOpen 1\nexpect pref lookPanel 1\nexpect pref movePanel 1\n") +
                          kLaterRun,
                      Data(), &err),
              0)
        << err;
}

TEST_F(FirstRunTest, AKilledLookStepIsNotReplayedAndDoesNotResetTheQuest) {
    // Killed at the look step: no quit or disable steps ran, so the look and move flags
    // are still 0 (the end of a runner run is an orderly one: they are put back here).
    std::string err;
    ASSERT_EQ(PlayRun(kToLookStep, Data(), &err), 0) << err;
    // The first quest's deed is done on the next launch; the look pad must not replay the
    // last page, which would set the quest up again and lose it.
    ASSERT_EQ(PlayRun(R"(pref set lookPanel 0
pref set movePanel 0
load 2
wait 0.2
call GameManager GameManager AddTargetAchived
expect text GameManager/Canvas/HUD/LevelPanel/Progress/TargetsTxt "1 / 1"
axis "Mouse X" 0.5
wait 2
axis "Mouse X" 0
axis Vertical 1
wait 2
axis Vertical 0
expect text GameManager/Canvas/HUD/LevelPanel/Progress/TargetsTxt "1 / 1"
expect active GameManager/Canvas/TutorialObject/MovePage false
expect pref lookPanel 1
)",
                      Data(), &err),
              0)
        << err;
}

TEST_F(FirstRunTest, ASecondRunStartsAtOnce) {
    std::string err;
    ASSERT_EQ(PlayRun("pref set StartCut 1\npref set FirstOpen 1\n" + std::string(kLaterRun), Data(), &err), 0) << err;
}
