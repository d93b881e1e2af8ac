/*
 * Gathers the SDL events of one frame into a single input state with pixel positions and y
 * pointing up. Pump runs the whole cycle: BeginFrame clears what belongs to the last frame, Apply
 * folds in events one by one, and EndFrame derives movement, jump and sprint from the keys. Held
 * keys and buttons and the mouse position survive between frames, so the order of these calls
 * matters.
 */
#include "app/desktop/InputEvents.h"

#include <SDL.h>

#include "app/desktop/Window.h"

namespace app::desktop {
namespace {

// Gives -1 for other buttons, which callers must check before using the result as an array index.
int ButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseLeft;
    case SDL_BUTTON_RIGHT: return MouseRight;
    case SDL_BUTTON_MIDDLE: return MouseMiddle;
    default: return -1;
    }
}

} // namespace

// Scales window units to pixels, then flips y. With an 800x600 window and 1600x1200 pixels, (100,
// 50) becomes (200, 1100). An empty window size keeps the scale at 1 instead of dividing by zero.
glm::vec2 InputPump::ToPixels(float x, float y, glm::ivec2 windowSize, glm::ivec2 pixelSize) const {
    glm::vec2 scale(1.0f);
    if (windowSize.x > 0 && windowSize.y > 0)
        scale = glm::vec2(pixelSize) / glm::vec2(windowSize);
    return {x * scale.x, static_cast<float>(pixelSize.y) - y * scale.y};
}

// Leaves move and sprintHeld alone because EndFrame overwrites them.
void InputPump::BeginFrame() {
    input_.mouseDelta = glm::vec2(0.0f);
    input_.wheel = glm::vec2(0.0f);
    for (int b = 0; b < MouseButtonCount; ++b) input_.mouseDown[b] = input_.mouseUp[b] = false;
    input_.keysDown.reset();
    input_.keysUp.reset();
    input_.touches.clear();
    input_.text.clear();
    input_.focusGained = input_.focusLost = input_.resized = input_.quitRequested = false;
    input_.look = glm::vec2(0.0f);
    input_.jumpPressed = false;
}

void InputPump::Apply(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 pixelSize) {
    input_.size = pixelSize;
    switch (e.type) {
    case SDL_QUIT: input_.quitRequested = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.focusGained = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input_.focusLost = true;
            // Releases that happen while another window has focus never reach us.
            input_.keysHeld.reset();
            for (bool& b : input_.mouseHeld) b = false;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            input_.resized = true;
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) input_.quitRequested = true;
        break;
    case SDL_TEXTINPUT:
        input_.text += e.text.text;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int code = e.key.keysym.scancode;
        // The bitset's operator[] does no bounds check, so codes outside it must stop here.
        if (code <= 0 || code >= SDL_NUM_SCANCODES) break;
        if (e.type == SDL_KEYDOWN) {
            // Auto-repeat must not count as a new press. A tap within one frame sets both keysDown
            // and keysUp, so it is still noticed although keysHeld ends false.
            if (!e.key.repeat) input_.keysDown[code] = true;
            input_.keysHeld[code] = true;
        } else {
            input_.keysUp[code] = true;
            input_.keysHeld[code] = false;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL can also report touches as mouse events; skipping those keeps a finger from counting
        // twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input_.mousePosition = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), windowSize, pixelSize);
        {
            glm::vec2 scale = windowSize.x > 0 && windowSize.y > 0 ? glm::vec2(pixelSize) / glm::vec2(windowSize) : glm::vec2(1.0f);
            glm::vec2 d(static_cast<float>(e.motion.xrel) * scale.x, -static_cast<float>(e.motion.yrel) * scale.y);
            input_.mouseDelta += d;
            // Event order counts: motion that arrives before the right button's press adds nothing
            // to look.
            if (input_.mouseHeld[MouseRight]) input_.look += d;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = ButtonIndex(e.button.button);
        input_.mousePosition = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), windowSize, pixelSize);
        if (b < 0) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        (down ? input_.mouseDown : input_.mouseUp)[b] = true;
        input_.mouseHeld[b] = down;
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Flipped wheels report opposite signs, so this restores one common direction.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input_.wheel += glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        TouchEvent t;
        t.fingerId = static_cast<std::int64_t>(e.tfinger.fingerId);
        t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window from the top left: y 0.25 at 1200
        // pixels high becomes 900.
        t.position = {e.tfinger.x * static_cast<float>(pixelSize.x), (1.0f - e.tfinger.y) * static_cast<float>(pixelSize.y)};
        t.delta = {e.tfinger.dx * static_cast<float>(pixelSize.x), -e.tfinger.dy * static_cast<float>(pixelSize.y)};
        input_.touches.push_back(t);
        break;
    }
    default: break;
    }
}

void InputPump::EndFrame() {
    auto held = [&](Key k) { return input_.KeyHeld(k); };
    glm::vec2 move(0.0f);
    if (held(Key::D) || held(Key::Right)) move.x += 1.0f;
    if (held(Key::A) || held(Key::Left)) move.x -= 1.0f;
    if (held(Key::W) || held(Key::Up)) move.y += 1.0f;
    if (held(Key::S) || held(Key::Down)) move.y -= 1.0f;
    // Keeps diagonals no faster than straight movement: W and D give (1, 1), which becomes about
    // (0.71, 0.71). Opposite keys cancel to zero, which never reaches normalize.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    input_.move = move;
    input_.jumpPressed = input_.KeyDown(Key::Space);
    input_.sprintHeld = held(Key::LeftShift) || held(Key::RightShift);
    // Lost focus mid-touch: the fingers will never report lifting.
    if (input_.focusLost)
        for (TouchEvent& t : input_.touches)
            if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Cancelled;
}

// The returned reference is to the pump's own state, which the next call overwrites.
const FrameInput& InputPump::Pump(Window* window) {
    BeginFrame();
    // Every frame: leaving full screen from a resized window may bring no size event.
    if (window) window->RefreshSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window goes first, so the sizes read below include changes it makes for this event.
        if (window) window->HandleEvent(e);
        glm::ivec2 windowSize = window ? glm::ivec2(window->Width(), window->Height()) : glm::ivec2(0);
        glm::ivec2 pixelSize = window ? glm::ivec2(window->PixelWidth(), window->PixelHeight()) : glm::ivec2(0);
        Apply(e, windowSize, pixelSize);
    }
    // Apply sets the size only when an event arrives, so a frame without events needs this.
    if (window) input_.size = {window->PixelWidth(), window->PixelHeight()};
    EndFrame();
    return input_;
}

} // namespace app::desktop
