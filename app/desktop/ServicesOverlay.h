#pragma once
#include <glm/glm.hpp>

#include "app/desktop/DrawList.h"

namespace app::desktop {

struct FrameInput;

// What the outside world puts over the game on a phone: banners and medium rectangles at
// their positions, a full-screen ad with its close button (and a rewarded ad's countdown),
// the consent form as a dialog, the store's update screens, short messages.
void AddServicesOverlay(DrawList& list, int width, int height);
// A press on the overlay: closes or clicks the ad, answers the consent form. True when
// the overlay took it (the game does not see it).
bool HandleServicesOverlayPress(glm::vec2 position, int width, int height);

// Pixel rects (x, y, w, h; origin bottom-left), shared by drawing and presses.
glm::vec4 AdCloseRect(int width, int height);
glm::vec4 ConsentButtonRect(bool agree, int width, int height);
glm::vec4 RestartButtonRect(int width, int height);
// A banner of `w` x `h` density-independent pixels at a named position.
glm::vec4 BannerRect(const std::string& position, int w, int h, int width, int height);

} // namespace app::desktop
