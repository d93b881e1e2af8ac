#pragma once
#include <glm/glm.hpp>

#include "app/desktop/InputEvents.h"

namespace app::desktop {

// The mouse on the menu camera while its pan and zoom are on: the wheel zooms, and a
// left-drag that starts off the UI pans like a finger once it has moved more than a pixel.
class MenuCameraInput {
public:
    void Feed(const FrameInput& in);

private:
    bool dragging_ = false;
    bool moved_ = false;
    glm::vec2 start_{0};
};

} // namespace app::desktop
