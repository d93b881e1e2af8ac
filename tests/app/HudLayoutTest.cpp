// The play HUD at other window sizes: the corner pieces stay in their corners, inside the
// window, and never cover each other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameHost.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace fs = std::filesystem;
using namespace engine;

// One host serves all the sizes: the window is resized under a running scene, so the pieces have
// to move to their new places rather than merely start in them.
TEST(HudLayout, NoPiecesOverlapAtThreeWindowSizes) {
    // The process id keeps parallel test runs apart, and the removal below clears a store left by
    // an earlier process with the same id.
    fs::path data = fs::temp_directory_path() / ("hud-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.seed = 1;
    o.scene = 2;
    app::GameHost host(o);
    ASSERT_TRUE(host.Start());
    World& world = host.World();
    const char* pieces[] = {
        "GameManager/Canvas/HUD/LevelPanel",       "GameManager/Canvas/HUD/Survival",
        "GameManager/Canvas/HUD/SettingsButton",   "GameManager/Canvas/HUD/SwitchButton",
        "GameManager/Canvas/HUD/Coins",            "GameManager/Canvas/HUD/Keys",
        "GameManager/Canvas/PlayerControlls/QuestButton", "GameManager/Canvas/PlayerControlls/Joystick",
        "GameManager/Canvas/PlayerControlls/SprintButton", "GameManager/Canvas/PlayerControlls/JumpButton",
        "GameManager/Canvas/PlayerControlls/ActionButtons", "GameManager/Canvas/HintBox",
    };
    const glm::ivec2 sizes[] = {{1280, 720}, {900, 720}, {720, 1280}};
    for (glm::ivec2 size : sizes) {
        Screen::SetSize(size.x, size.y);
        // A frame has to run after the resize, so that the rectangles read below belong to the new
        // size.
        world.Frame(1.0f / 60.0f);
        std::vector<std::pair<const char*, Rect>> rects;
        for (const char* path : pieces) {
            GameObject* o = world.FindByPath(path);
            ASSERT_NE(o, nullptr) << path;
            auto* rt = o->GetComponent<RectTransform>();
            ASSERT_NE(rt, nullptr) << path;
            Rect r = rt->ScreenRect();
            // Half a pixel of slack absorbs rounding in the layout: in the 900 wide window a right
            // edge at 900.4 passes and one at 900.6 fails.
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f && r.y + r.height <= size.y + 0.5f)
                << path << " leaves the " << size.x << " x " << size.y << " window";
            rects.emplace_back(path, r);
        }
        // Starting j at i + 1 compares each pair once and never a piece with itself: 12 pieces
        // make 66 pairs.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i].second, &b = rects[j].second;
                // The comparisons are strict, so pieces that merely touch do not overlap: with x
                // spans 0 to 100 and 100 to 200, 100 < 100 is false.
                bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << rects[i].first << " and " << rects[j].first << " overlap at " << size.x
                                      << " x " << size.y;
            }
    }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    Screen::SetSize(1280, 720);
    fs::remove_all(data);
}
