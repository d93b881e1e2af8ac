#include "UiTestSupport.h"

using namespace engine;

namespace {
class UiLayoutTest : public uitest::UiTest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
} // namespace

TEST_F(UiLayoutTest, CanvasScaleFollowsTheScreenAgainstTheReference) {
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {1920, 1080, 0.5f, 1.0f}, {960, 540, 0.5f, 0.5f}, {3840, 2160, 0.0f, 2.0f},
        {1920, 540, 0.0f, 1.0f},  {1920, 540, 1.0f, 0.5f}, {1920, 540, 0.5f, 0.70710678f},
    };
    MakeCanvas();
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    }
    canvas->referenceResolution = {0, 1080}; // bad data must not divide by zero
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(UiLayoutTest, ExpandFitsTheWholeReferenceShrinkCoversTheScreen) {
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float scale;
    } cases[] = {
        {900, 720, ScreenMatchMode::Expand, 900.0f / 1920},   // narrow: the width decides
        {720, 1280, ScreenMatchMode::Expand, 720.0f / 1920},  // portrait
        {3840, 1080, ScreenMatchMode::Expand, 1.0f},          // wide: the height decides
        {900, 720, ScreenMatchMode::Shrink, 720.0f / 1080},
        {3840, 1080, ScreenMatchMode::Shrink, 2.0f},
    };
    MakeCanvas();
    canvas->matchWidthOrHeight = 1; // not read in these modes
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " mode " + std::to_string(int(c.mode)));
        Screen::SetSize(c.w, c.h);
        canvas->screenMatchMode = c.mode;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // Expand: the canvas holds the whole reference both ways; Shrink: at most it.
        glm::vec2 units = glm::vec2(c.w, c.h) / canvas->scaleFactor();
        if (c.mode == ScreenMatchMode::Expand) EXPECT_TRUE(units.x >= 1920 - 0.01f && units.y >= 1080 - 0.01f);
        else EXPECT_TRUE(units.x <= 1920 + 0.01f && units.y <= 1080 + 0.01f);
    }
}

TEST_F(UiLayoutTest, AnchoredChildUnderAScaledCanvasLandsInScreenPixels) {
    Screen::SetSize(960, 540); // half the reference: 0.5 pixels per unit
    GameObject* root = MakeCanvas();
    ExpectRect(root->GetComponent<RectTransform>()->ScreenRect(), 0, 0, 960, 540);

    // Coins counter pinned to the top-right corner, 20 x 10 units in.
    GameObject* coins = Box("Coins", root, {-20, -10}, {200, 100});
    auto* rt = coins->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    ExpectRect(rt->ScreenRect(), 850, 485, 100, 50);
    ExpectRect(rt->rect(), -200, -100, 200, 100);

    // A bar stretched along the bottom with margins, then a child in it.
    GameObject* bar = Box("Bar", root, {0, 0}, {0, 0});
    auto* brt = bar->GetComponent<RectTransform>();
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 0};
    brt->pivot = {0.5f, 0};
    brt->SetOffsetMin({40, 20});
    brt->SetOffsetMax({-40, 120});
    ExpectRect(brt->ScreenRect(), 20, 10, 920, 50);
    EXPECT_EQ(brt->offsetMin(), glm::vec2(40, 20));
    EXPECT_EQ(brt->offsetMax(), glm::vec2(-40, 120));
    GameObject* fill = Box("Fill", bar, {0, 0}, {0, 0});
    auto* frt = fill->GetComponent<RectTransform>();
    frt->anchorMin = {0, 0};
    frt->anchorMax = {0.5f, 1};
    ExpectRect(frt->ScreenRect(), 20, 10, 460, 50);

    // Scale doubles the rect around its pivot (the top-right corner here).
    coins->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(rt->ScreenRect(), 750, 435, 200, 100);
    // ... and the hit test follows.
    EXPECT_EQ(events->RaycastTop({760, 450}), coins);
}

TEST_F(UiLayoutTest, ImageFillIsClampedAndNeverNaN) {
    GameObject* root = MakeCanvas();
    auto* img = Box("Timer", root, {0, 0}, {10, 10})->GetComponent<Image>();
    for (auto [in, out] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-1, 0}, {7, 1}, {NAN, 0}}) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
}
