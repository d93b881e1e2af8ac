/*
 * Hands the frame's wheel and left-drag to the scene's camZoom, remembering the drag between
 * frames.
 */
#include "app/desktop/MenuCameraInput.h"

#include "app/desktop/EngineInputFeed.h"
#include "engine/core/World.h"
#include "game/world/camZoom.h"

namespace app::desktop {

void MenuCameraInput::Feed(const FrameInput& in) {
    game::camZoom* zoom = engine::FindObjectOfType<game::camZoom>();
    if (!zoom || !zoom->isActiveAndEnabled()) {
        // Losing the camera drops the drag, so panning needs a new press.
        dragging_ = false;
        return;
    }
    zoom->ScrollZoom(in.wheel.y);
    if (in.mouseDown[MouseLeft] && !EngineInputFeed::PointerOverUi(in.mousePosition)) {
        dragging_ = true;
        moved_ = false;
        start_ = in.mousePosition;
        zoom->PointerPan(in.mousePosition, true);
    }
    if (!in.mouseHeld[MouseLeft]) dragging_ = false;
    if (!dragging_) return;
    // Latched: after passing one pixel, a pointer back near start_ still pans.
    if (!moved_ && glm::distance(in.mousePosition, start_) > 1.0f) moved_ = true;
    if (moved_) zoom->PointerPan(in.mousePosition, false);
}

} // namespace app::desktop
