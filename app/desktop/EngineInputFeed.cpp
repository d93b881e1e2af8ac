/*
 * Turns one frame of window input into two streams for the engine: raw mouse, key and touch state,
 * and overrides on the virtual controls' axes and buttons. Devices are fed first, then the
 * controls, which begin by asking whether the pointer is over ordinary UI; if so, no new drag,
 * jump or sprint starts and the move axes are let go. The flags kept between frames record which
 * overrides were set here, so only those are cleared and axes driven by on-screen controls are
 * left alone.
 */
#include "app/desktop/EngineInputFeed.h"

#include <cmath>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/math/Math.h"

namespace app::desktop {
namespace {

using engine::KeyCode;

constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";
constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";

// Scancodes of the keys the engine knows by name.
const std::vector<std::pair<int, KeyCode>>& KeyMap() {
    static const std::vector<std::pair<int, KeyCode>> map = [] {
        std::vector<std::pair<int, KeyCode>> m;
        // Letters are consecutive in both enums, so one offset serves both sides: i = 3 pairs the
        // two D keys.
        for (int i = 0; i < 26; ++i) m.emplace_back(SDL_SCANCODE_A + i, KeyCode(int(KeyCode::A) + i));
        // SDL places 0 after 9, so zero needs its own entry and the loop below counts from
        // SDL_SCANCODE_1.
        m.emplace_back(SDL_SCANCODE_0, KeyCode::Alpha0);
        for (int i = 1; i <= 9; ++i) m.emplace_back(SDL_SCANCODE_1 + i - 1, KeyCode(int(KeyCode::Alpha0) + i));
        const std::pair<int, KeyCode> rest[] = {
            {SDL_SCANCODE_UP, KeyCode::UpArrow},         {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
            {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},     {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
            {SDL_SCANCODE_SPACE, KeyCode::Space},        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
            {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},  {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
            {SDL_SCANCODE_ESCAPE, KeyCode::Escape},      {SDL_SCANCODE_RETURN, KeyCode::Return},
            {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_TAB, KeyCode::Tab},
            {SDL_SCANCODE_F1, KeyCode::F1},              {SDL_SCANCODE_F11, KeyCode::F11},
            {SDL_SCANCODE_F12, KeyCode::F12},
        };
        m.insert(m.end(), std::begin(rest), std::end(rest));
        return m;
    }();
    return map;
}

engine::TouchPhase PhaseOf(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return engine::TouchPhase::Began;
    case TouchPhase::Moved: return engine::TouchPhase::Moved;
    case TouchPhase::Ended: return engine::TouchPhase::Ended;
    case TouchPhase::Cancelled: break;
    }
    return engine::TouchPhase::Canceled;
}


// Climbs from the hit object to the root, so a hit on a picture inside a joystick counts as the
// joystick.
bool IsControl(engine::GameObject* hit) {
    for (engine::GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->Components())
            if (dynamic_cast<engine::ControlBase*>(c.get())) return true;
    return false;
}

} // namespace

// Without an event system or a finite position the answer is no, which leaves the keyboard
// working.
bool EngineInputFeed::PointerOverUi(glm::vec2 mousePosition) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events || !engine::IsFinite(mousePosition)) return false;
    engine::GameObject* hit = events->RaycastTop(mousePosition);
    return hit && !IsControl(hit);
}

void EngineInputFeed::Feed(const FrameInput& in, float dt) {
    FeedDevices(in);
    // A negative, infinite or NaN frame time becomes 0 before it reaches the heading and look
    // calculations.
    FeedControls(in, std::isfinite(dt) && dt > 0 ? dt : 0.0f);
}

void EngineInputFeed::FeedDevices(const FrameInput& in) {
    using engine::Input;
    Input::BeginFrame();
    Input::SetMousePosition(in.mousePosition);
    for (int b = 0; b < MouseButtonCount; ++b) {
        // A click that went down and up between two frames still reaches the UI as a click.
        if (in.mouseDown[b] && !in.mouseHeld[b]) Input::SetMouseButton(b, true);
        Input::SetMouseButton(b, in.mouseHeld[b]);
    }
    Input::AddScroll(in.wheel);
    if (!in.text.empty()) Input::TypeText(in.text);

    for (auto [scancode, key] : KeyMap()) {
        bool held = in.keysHeld[size_t(scancode)];
        if (in.keysDown[size_t(scancode)]) Input::PressKey(key);
        // Lost focus drops held keys without a release event; the held state is what counts.
        if (held) Input::PressKey(key);
        else Input::ReleaseKey(key);
    }

    for (const TouchEvent& t : in.touches) {
        // SDL finger ids are 64-bit; the engine's are ints, and only need to stay distinct.
        int id = static_cast<int>(static_cast<std::uint64_t>(t.fingerId) & 0x7fffffffu);
        // Only the low 31 bits of the finger id are left, so the int is never negative.
        Input::AddTouch(id, PhaseOf(t.phase), t.position);
    }
}

// With no main camera, no active follow rig or no target, the keys pass through unturned and the
// heading is reset, so an old heading is not resumed when a trailing camera returns.
TravelHeading::Steer EngineInputFeed::SteerKeys(glm::vec2 keys, float dt) {
    // Only a camera that trails the cat swings; any other view takes the keys as they are.
    engine::Camera* cam = engine::Camera::main();
    auto* rig = cam ? cam->gameObject()->GetComponent<engine::FollowCamera>() : nullptr;
    const engine::Transform* target = rig && rig->isActiveAndEnabled() ? rig->target.Get() : nullptr;
    if (!target) {
        heading_.Reset();
        return {keys, 0.0f};
    }
    return heading_.Update(keys, lookDrag_, cam->transform()->eulerAngles().y, target->eulerAngles().y, dt);
}

void EngineInputFeed::FeedControls(const FrameInput& in, float dt) {
    using engine::Controls;
    bool overUi = PointerOverUi(in.mousePosition);

    // Decided only at the press: a drag begun off the UI goes on when it crosses a panel, and one
    // begun on a panel never turns the view. The release test comes second, so a press and release
    // within one frame leaves no drag behind.
    if (in.mouseDown[MouseRight]) lookDrag_ = !overUi;
    if (!in.mouseHeld[MouseRight]) lookDrag_ = false;

    glm::vec2 move = engine::IsFinite(in.move) ? in.move : glm::vec2(0);
    TravelHeading::Steer steer;
    if (!overUi && (move.x != 0 || move.y != 0)) {
        steer = SteerKeys(move, dt);
        Controls::SetAxisOverride(kHorizontal, steer.move.x);
        Controls::SetAxisOverride(kVertical, steer.move.y);
        axesSet_ = true;
    } else {
        heading_.Reset();
        // Cleared once, on the change from steering to not steering; clearing every frame would
        // keep wiping the on-screen joystick's values.
        if (axesSet_) {
            Controls::ClearAxisOverride(kHorizontal);
            Controls::ClearAxisOverride(kVertical);
            axesSet_ = false;
        }
    }

    // Pixels to degrees by the window's width, so any window size turns alike.
    float width = in.size.x > 0 ? float(in.size.x) : float(engine::Screen::width());
    glm::vec2 degrees(steer.turnDegrees, 0.0f);
    // With the default 180 degrees and a window 1280 pixels wide, a 320-pixel drag turns the view
    // 45 degrees, on top of any turn from steering.
    if (lookDrag_ && engine::IsFinite(in.look) && width > 0) degrees += in.look * (degreesPerWidth / width);
    // The look axes are let go in steps: while turning they are written each frame, the first
    // frame after gets one still reading, and the next clears the overrides. A drag held without
    // moving stays in the first branch.
    if (lookDrag_ || steer.turnDegrees != 0) {
        glm::vec2 axes = look_.Axes(degrees, dt);
        Controls::SetAxisOverride(kLookX, axes.x);
        Controls::SetAxisOverride(kLookY, axes.y);
        lookSet_ = lookStill_ = true;
    } else if (lookStill_) {
        // The last reading turned the view; replace it so that nothing eases out after the drag.
        look_.Reset();
        Controls::SetAxisOverride(kLookX, LookMapper::kStill);
        Controls::SetAxisOverride(kLookY, 0.0f);
        lookStill_ = false;
    } else if (lookSet_) {
        Controls::ClearAxisOverride(kLookX);
        Controls::ClearAxisOverride(kLookY);
        lookSet_ = false;
    }

    if (in.jumpPressed && !overUi) Controls::PressButton("Jump");

    // Sprint starts only off the UI, but a held Shift keeps sprinting wherever the pointer goes.
    if (in.sprintHeld && !sprintHeld_ && !overUi) {
        Controls::HoldButton("Sprint", true);
        // Remembers what was sent, so the button changes once per hold. Shift pressed over the UI
        // begins to sprint as soon as the pointer leaves it.
        sprintHeld_ = true;
    } else if (!in.sprintHeld && sprintHeld_) {
        Controls::HoldButton("Sprint", false);
        sprintHeld_ = false;
    }
}

} // namespace app::desktop
