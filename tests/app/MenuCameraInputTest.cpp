/*
 * Feeds made-up mouse frames to MenuCameraInput and checks the target size and position they leave
 * on a camZoom component, then checks the options that press buttons and fill the screen at start.
 * The fixture builds a small world with one UI image and one camera, and its Step helper turns a
 * mouse state into a FrameInput. The input object remembers a drag between Steps, so a press, its
 * moves and its release must be fed in order. The option tests use no fixture: one only parses,
 * the other starts a real host and reads its log.
 */
#include <gtest/gtest.h>

#include "app/desktop/MenuCameraInput.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/world/camZoom.h"

using app::desktop::FrameInput;
using app::desktop::MenuCameraInput;

namespace {

// A menu camera (size 10 on 800 x 600) under a canvas with one button-sized image.
class MenuCameraInputTest : public testing::Test {
protected:
    // The types and systems are registered before any object is made. Canvas scaling is off so
    // that canvas units stay equal to pixels on the 800 x 600 screen, which lets the test aim at
    // the image by plain coordinates. The closing frame lets the new objects start up before the
    // first Step.
    void SetUp() override {
        engine::Project::Reset();
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        engine::AddEngineSystems(world);
        engine::Input::Reset();
        engine::Screen::SetSize(800, 600);
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->scaleWithScreenSize = false;
        auto* button = world.CreateObject("Button", canvas->transform());
        auto* rt = button->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {100, 100};
        rt->sizeDelta = {100, 100};
        button->AddComponent<engine::Image>();
        auto* cam = world.CreateObject("Cam");
        cam->AddComponent<engine::Camera>()->orthographicSize = 10;
        zoom = cam->AddComponent<game::camZoom>();
        world.Frame(1.0f / 60.0f);
    }
    void TearDown() override { engine::Input::Reset(); }
    // down marks the frame of the press and held the whole time the button is down: a drag is one
    // Step with both, then Steps with held alone, then one with neither. No world frame runs here,
    // so the tests read the camera's targets, not its actual position.
    void Step(glm::vec2 mouse, bool down, bool held, float wheel = 0) {
        FrameInput in;
        in.mousePosition = mouse;
        in.mouseDown[app::desktop::MouseLeft] = down;
        in.mouseHeld[app::desktop::MouseLeft] = held;
        in.wheel = {0, wheel};
        input.Feed(in);
    }
    engine::World world;
    // Owned by the camera object in the world; this is only a view of it.
    game::camZoom* zoom = nullptr;
    MenuCameraInput input;
};

} // namespace

TEST_F(MenuCameraInputTest, TheWheelZoomsAndADragOffTheUiPansOnlyWhileThePanAndZoomIsOn) {
    Step({400, 300}, false, false, 1);
    EXPECT_FLOAT_EQ(zoom->targetZoom, 8); // 10 - 5, held at the smallest size
    Step({400, 300}, true, true);
    Step({400.5f, 300}, false, true); // half a pixel: still a click, not a drag
    EXPECT_FLOAT_EQ(zoom->targetPosition.x, 0);
    Step({300, 300}, false, true); // 100 px left: the scene follows, the camera goes right
    EXPECT_GT(zoom->targetPosition.x, 1.0f);
    float x = zoom->targetPosition.x;
    // The release needs a Step of its own to end the drag; the 100 px move after it must then
    // change nothing.
    Step({300, 300}, false, false);
    Step({200, 300}, false, false); // released: no pan
    EXPECT_FLOAT_EQ(zoom->targetPosition.x, x);

    // Where the press lands decides the whole drag: leaving the button for empty space at x 400
    // does not turn it into a pan.
    Step({100, 100}, true, true); // starts on the button
    Step({400, 100}, false, true);
    EXPECT_FLOAT_EQ(zoom->targetPosition.x, x);
    Step({400, 100}, false, false);

    // The wheel turn and the drag from empty space below would both act on an enabled component,
    // so unchanged values show that the switch stops them.
    zoom->SetEnabled(false);
    Step({400, 300}, true, true, -1);
    Step({100, 300}, false, true);
    EXPECT_FLOAT_EQ(zoom->targetPosition.x, x);
    EXPECT_FLOAT_EQ(zoom->targetZoom, 8);
}

// A repeated --press adds to the list in the order given, and a path with a space stays one entry.
// The option without a value throws.
TEST(MenuOptions, PressAndFullscreen) {
    app::Options o = app::ParseOptions({"--press", "A/B", "--press", "C D", "--fullscreen"});
    EXPECT_EQ(o.press, (std::vector<std::string>{"A/B", "C D"}));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_THROW(app::ParseOptions({"--press"}), std::invalid_argument);
}

// A start press that finds no button makes Start itself fail, with the path named in the log, so a
// mistyped path cannot pass unnoticed.
TEST(MenuOptions, AStartPressNeedsAShownButton) {
    app::Options o;
    o.headless = true;
    o.dataDir = testing::TempDir() + "/menu-press";
    o.contentDir = CATGAME_TEST_FIXTURES "/player/content";
    o.press = {"Nowhere/Button"};
    engine::LogCapture logs;
    app::GameHost host(o);
    EXPECT_FALSE(host.Start());
    EXPECT_TRUE(logs.Contains("--press Nowhere/Button: no shown button there"));
}
