// The desktop's mouse look and keyboard travel, played through the cat's own input and
// controller components and the camera rig, as a player's frames would run them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/EngineInputFeed.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "game/GameModule.h"
#include "game/world/ThirdPersonController.h"
#include "game/world/ThirdPersonInputs.h"
#include "game/CatWorldSupport.h"

using namespace app::desktop;
using namespace engine;

namespace {

class DesktopLookTest : public testing::Test {
protected:
    void SetUp() override {
        cattest::StartCatWorld(world);
        Input::Reset();
        Screen::SetSize(1280, 720);

        GameObject* floor = world.CreateObject("Floor");
        floor->isStatic = true;
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {200, 1, 200};

        cat = world.CreateObject("Cat");
        auto* cc = cat->AddComponent<CharacterController>();
        cc->center = {0, 0.35f, 0};
        cc->radius = 0.25f;
        cc->height = 0.7f;
        cat->AddComponent<game::ThirdPersonInputs>();
        ctrl = cat->AddComponent<game::ThirdPersonController>();
        GameObject* target = world.CreateObject("CameraTarget", cat->transform());
        target->transform()->SetLocalPosition({0, 0.45f, 0});
        ctrl->CameraTarget = target;

        camera = world.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->AddComponent<FollowCamera>()->target = target->transform();
        world.Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        Input::Reset();
        Controls::ClearOverrides();
    }

    // One player frame of `dt` in a window `size` wide: the feed, then the world.
    void Step(glm::vec2 drag, bool held, float dt, glm::vec2 keys = {0, 0}, int width = 1280) {
        FrameInput in;
        in.mousePosition = {10, 10};
        in.mouseDown[MouseRight] = held && !wasHeld;
        in.mouseHeld[MouseRight] = held;
        wasHeld = held;
        in.look = drag;
        in.move = keys;
        in.size = {width, 720};
        feed.Feed(in, dt);
        world.Frame(dt);
    }
    float Yaw() const { return ctrl->cameraTargetYaw(); }
    float CameraYaw() const { return EulerAngles(camera->transform()->rotation()).y; }

    World world;
    EngineInputFeed feed;
    GameObject* cat = nullptr;
    GameObject* camera = nullptr;
    game::ThirdPersonController* ctrl = nullptr;
    bool wasHeld = false;
};

} // namespace

TEST_F(DesktopLookTest, AFullWidthDragTurnsAHalfTurnAndStopsWithTheMouse) {
    struct Case {
        const char* what;
        int width;
        float fps;
        float pixelsPerFrame; // drawn across the whole width
    };
    const Case cases[] = {
        {"1280 wide at 60 fps", 1280, 60, 20},
        {"1280 wide at 144 fps", 1280, 144, 7},
        {"1280 wide at 20 fps", 1280, 20, 64},
        {"800 wide at 60 fps", 800, 60, 16},
        {"a slow drag, 1 px a frame", 1280, 60, 1},
        {"a drag to the left", 1280, 60, -25},
    };
    for (const Case& c : cases) {
        float dt = 1.0f / c.fps;
        float start = Yaw();
        Step({0, 0}, true, dt, {0, 0}, c.width);
        float drawn = 0;
        while (std::abs(drawn) < c.width) {
            float px = c.pixelsPerFrame;
            if (std::abs(drawn + px) > c.width) px = std::copysign(c.width - std::abs(drawn), px);
            Step({px, 0}, true, dt, {0, 0}, c.width);
            drawn += px;
        }
        Step({0, 0}, true, dt, {0, 0}, c.width); // the mouse rests, still held
        float turned = DeltaAngle(start, Yaw());
        float wanted = c.pixelsPerFrame > 0 ? 180.0f : -180.0f;
        // A half turn lands on the wrap: compare the arc the other way too.
        float err = std::min(std::abs(turned - wanted), std::abs(std::abs(turned) - 180.0f));
        EXPECT_LT(err, 1.0f) << c.what << ": turned " << turned;

        float atRelease = Yaw();
        Step({0, 0}, false, dt, {0, 0}, c.width);
        for (int i = 0; i < int(c.fps); ++i) Step({0, 0}, false, dt, {0, 0}, c.width);
        EXPECT_NEAR(DeltaAngle(atRelease, Yaw()), 0.0f, 0.01f) << c.what << ": drifted after the release";
    }
}

TEST_F(DesktopLookTest, ReleasingMidMotionLeavesNoDrift) {
    Step({0, 0}, true, 1.0f / 60.0f);
    for (int i = 0; i < 10; ++i) Step({30, 0}, true, 1.0f / 60.0f);
    float before = Yaw();
    Step({30, 0}, false, 1.0f / 60.0f); // the button goes up in a moving frame
    for (int i = 0; i < 90; ++i) Step({0, 0}, false, 1.0f / 60.0f);
    EXPECT_NEAR(DeltaAngle(before, Yaw()), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse X"), 0.0f); // handed back to the look pad
}

TEST_F(DesktopLookTest, FleeingSwingsTheViewBehindTheWayAhead) {
    const float dt = 1.0f / 60.0f;
    glm::vec3 from = cat->transform()->position();
    float startYaw = CameraYaw();
    // Back held alone: the cat runs toward the camera ...
    for (int i = 0; i < 120; ++i) Step({0, 0}, false, dt, {0, -1});
    glm::vec3 ran = cat->transform()->position() - from;
    ran.y = 0;
    ASSERT_GT(glm::length(ran), 2.0f);
    float runYaw = glm::degrees(std::atan2(ran.x, ran.z));
    // ... in the world direction it set off in (the camera's back) ...
    EXPECT_LT(std::abs(DeltaAngle(startYaw + 180.0f, runYaw)), 10.0f) << "ran at " << runYaw;
    // ... and the view has come round behind it: the camera looks the way the cat runs.
    EXPECT_LT(std::abs(DeltaAngle(CameraYaw(), runYaw)), 5.0f) << "camera at " << CameraYaw();

    // Letting go and pressing forward goes on the same way.
    Step({0, 0}, false, dt);
    glm::vec3 at = cat->transform()->position();
    for (int i = 0; i < 60; ++i) Step({0, 0}, false, dt, {0, 1});
    glm::vec3 on = cat->transform()->position() - at;
    EXPECT_LT(std::abs(DeltaAngle(runYaw, glm::degrees(std::atan2(on.x, on.z)))), 10.0f);

    // A look drag takes over: while it is held the keys go by the camera again, no swing.
    float yaw = Yaw();
    Step({0, 0}, true, dt, {1, 0});
    for (int i = 0; i < 30; ++i) Step({0, 0}, true, dt, {1, 0});
    EXPECT_NEAR(DeltaAngle(yaw, Yaw()), 0.0f, 0.01f);
}

TEST_F(DesktopLookTest, WithoutATrailingRigTheKeysGoAsTheyAre) {
    camera->GetComponent<FollowCamera>()->SetEnabled(false); // a fixed view, as on the menu
    for (int i = 0; i < 60; ++i) Step({0, 0}, false, 1.0f / 60.0f, {0, -1});
    EXPECT_FLOAT_EQ(Controls::GetAxis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse X"), 0.0f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}
