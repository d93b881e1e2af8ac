/*
 * Runs UI tweens through whole world frames and checks that they land exactly on their end values,
 * report completion once and stop when their object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/UiTweens.h"

using namespace engine;

TEST(UiTweenTest, FillAndAnchoredPositionReachTheirEndsAndDieWithTheElement) {
    RegisterEngineTypes(TypeRegistry::Get());
    World world;
    AddEngineSystems(world);
    auto* obj = world.CreateObject("Bar");
    auto* image = obj->AddComponent<Image>();
    auto* rect = obj->AddComponent<RectTransform>();
    image->SetFillAmount(0);
    int done = 0;
    DOFillAmount(image, 1, 5).OnComplete([&] { ++done; });
    rect->anchoredPosition = {0, 7};
    // Shorter than the 0.02 s frame below, so one step must land on the end without overshooting.
    DOAnchorPosX(rect, -450, 0.01f);
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -450);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 7);
    DOAnchorPosX(rect, 450, 5);
    for (int i = 0; i < 150; ++i) world.Frame(1.0f / 60);
    EXPECT_GT(image->fillAmount(), 0.2f);
    EXPECT_LT(image->fillAmount(), 1.0f);
    // 301 frames make about 5.02 s, just past both 5 s tweens.
    for (int i = 0; i < 151; ++i) world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 450);
    EXPECT_EQ(done, 1);

    DOFillAmount(image, 0, 1).OnComplete([&] { ++done; });
    world.Frame(0.1f);
    // Destroyed 0.1 s into a 1 s tween; 80 more frames pass its end, yet OnComplete must not run.
    Destroy(obj);
    for (int i = 0; i < 80; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
