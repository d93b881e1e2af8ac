// The program's options and the runner's commands for engine subsystems (reachability
// and memory, teleport, UI clicks and controls), driven in-process against small engine fixtures.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "app/runner/Runner.h"
#include "engine/PhysicsTestSupport.h"
#include "engine/UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using namespace engine;

namespace phystest {
// The vector is a function-local static, built on first use and handed out by reference, so
// callers share one list and its entries last from test to test until somebody clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
} // namespace phystest

namespace {
// The overrides belong to Application itself, not to an object, so they are reset on both sides of
// a test. Otherwise a size such as 512 or a forced offline state would leak into whichever test
// runs next in the process.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

class PhysicsBodyTest : public phystest::PhysicsFixture {};

class UiControlsTest : public uitest::UiTest {};

TEST_F(PlatformTest, MemoryAndReachabilityOverrides) {
    EXPECT_GT(Application::systemMemorySize(), 0) << "read from /proc/meminfo";
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    app::Options o;
    o.offline = true;
    o.memoryMb = 512;
    app::ApplyPlatformOptions(o);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::systemMemorySize(), 512);

    LogCapture logs;
    // A refused value leaves the earlier override of 512 in force rather than dropping back to the
    // machine's own size. Only the nullopt below removes the override.
    Application::SetSystemMemorySizeOverride(-5);
    EXPECT_EQ(Application::systemMemorySize(), 512) << "a negative size is refused";
    Application::SetSystemMemorySizeOverride(std::nullopt);
    EXPECT_GT(Application::systemMemorySize(), 0);
}

TEST_F(PlatformTest, RunnerCommandsSetReachabilityAndMemory) {
    World world;
    app::Runner runner(world, 1.0f / 60.0f);
    app::AddAllCommands(runner);
    auto script = app::ParseScript("online false\nmemory 900\n", "t.script");
    EXPECT_EQ(runner.Run(script), 0);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::systemMemorySize(), 900);
    EXPECT_EQ(runner.Run(app::ParseScript("online true\n", "t.script")), 0);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    // Status 2 means the script was refused: an unknown word, text for a number, a number out of
    // range, and a missing argument all end that way.
    for (const char* bad : {"online maybe\n", "memory lots\n", "memory -1\n", "online\n"})
        EXPECT_EQ(runner.Run(app::ParseScript(bad, "t.script")), 2) << bad;
    EXPECT_EQ(Application::systemMemorySize(), 900) << "a refused script changes nothing";
}

TEST_F(PhysicsBodyTest, TeleportKeepsVelocityAndRunnerTeleportIsFollowed) {
    GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Without gravity nothing changes y or the velocity, so the checks below measure the teleport
    // alone.
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    Steps(5);

    app::Runner runner(world, 0.02f);
    app::AddCoreCommands(runner);
    app::AddPhysicsCommands(runner);
    ASSERT_EQ(runner.Run(app::ParseScript("teleport Ball 20 5 0\nframes 1\n", "teleport.script")), 0);
    glm::vec3 p = ball->transform()->position();
    // The one frame after the teleport still moves the body at its old speed: 20 + 1 * 0.02 =
    // 20.02. A teleport that stopped the body would leave x at 20.
    EXPECT_NEAR(p.x, 20.02f, 0.01f);
    EXPECT_NEAR(p.y, 5, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-3f);
}

TEST_F(UiControlsTest, RunnerCommandsClickExpectTextAxisAndButton) {
    world->LoadSceneFile(CATGAME_TEST_FIXTURES "/ui/menu.yaml");
    app::Runner runner(*world, 1 / 60.f);
    app::AddUiCommands(runner);
    app::AddCoreCommands(runner);
    // Each call parses and runs a separate script on the same runner and world, so clicks and held
    // buttons carry over and the order of the calls below matters.
    auto run = [&](const std::string& text) { return runner.Run(app::ParseScript(text, "ui.script")); };

    EXPECT_EQ(run("expect text Canvas/Main/Play/Label Play\n"), 0);
    // A well-formed expectation that does not hold gives 1, unlike the refused scripts at the end,
    // which give 2.
    EXPECT_EQ(run("expect text Canvas/Main/Play/Label Stop\n"), 1);
    EXPECT_EQ(run("click Canvas/Shop\n"), 1);            // hidden
    EXPECT_EQ(run("click Canvas/Main/Play/Label\n"), 1); // no button there
    EXPECT_EQ(run("click Canvas/Main/Haptics\n"), 0);
    EXPECT_TRUE(world->FindByPath("Canvas/Main/Haptics")->GetComponent<Toggle>()->isOn());
    world->FindByPath("Canvas/Main/Play")->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(run("click Canvas/Main/Play\n"), 1);
    world->FindByPath("Canvas/Main/Play")->GetComponent<Button>()->interactable = true;
    // Play opens the shop, so this has to come after the check that a click on the hidden shop
    // fails.
    EXPECT_EQ(run("click Canvas/Main/Play\nexpect active Canvas/Shop true\n"), 0);

    EXPECT_EQ(run("axis Horizontal 0.5\n"), 0);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(run("button Jump press\nframes 1\n"), 0);
    // The press is still seen as "down" after exactly one frame. More frames in that script would
    // let the one-frame state pass before it is read.
    EXPECT_TRUE(Controls::GetButtonDown("Jump"));
    EXPECT_EQ(run("button Sprint down\nframes 1\n"), 0);
    EXPECT_TRUE(Controls::GetButton("Sprint"));
    EXPECT_EQ(run("button Sprint up\nframes 1\n"), 0);
    EXPECT_FALSE(Controls::GetButton("Sprint"));
    // Here the state word is wrong, and below it the axis value is not a number. Both are refused
    // before they touch the controls.
    EXPECT_EQ(run("button Jump tap\n"), 2);
    EXPECT_EQ(run("axis Horizontal fast\n"), 2);
}

} // namespace
