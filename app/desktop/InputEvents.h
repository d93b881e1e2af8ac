#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_scancode.h>
#include <glm/glm.hpp>

union SDL_Event;

namespace app::desktop {

class Window;

// The keys the game reads by name; values are SDL scancodes, so any other key
// can still be asked for by its scancode.
enum class Key : int {
    A = SDL_SCANCODE_A, D = SDL_SCANCODE_D, E = SDL_SCANCODE_E, F = SDL_SCANCODE_F, M = SDL_SCANCODE_M,
    P = SDL_SCANCODE_P, Q = SDL_SCANCODE_Q, R = SDL_SCANCODE_R, S = SDL_SCANCODE_S, W = SDL_SCANCODE_W,
    Up = SDL_SCANCODE_UP, Down = SDL_SCANCODE_DOWN, Left = SDL_SCANCODE_LEFT, Right = SDL_SCANCODE_RIGHT,
    Space = SDL_SCANCODE_SPACE, LeftShift = SDL_SCANCODE_LSHIFT, RightShift = SDL_SCANCODE_RSHIFT,
    Escape = SDL_SCANCODE_ESCAPE, Return = SDL_SCANCODE_RETURN, Tab = SDL_SCANCODE_TAB,
    Backspace = SDL_SCANCODE_BACKSPACE, F11 = SDL_SCANCODE_F11,
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f}; // pixels, origin bottom-left
    glm::vec2 delta{0.0f};    // pixels, y up
};

enum MouseButton { MouseLeft = 0, MouseRight = 1, MouseMiddle = 2, MouseButtonCount = 3 };

// Everything the player did since the previous frame, in framebuffer pixels with the origin bottom-left.
struct FrameInput {
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    bool mouseDown[MouseButtonCount] = {};
    bool mouseUp[MouseButtonCount] = {};
    bool mouseHeld[MouseButtonCount] = {};
    glm::vec2 wheel{0.0f};

    std::bitset<SDL_NUM_SCANCODES> keysDown, keysUp, keysHeld;
    bool KeyDown(Key k) const { return keysDown[static_cast<int>(k)]; }
    bool KeyUp(Key k) const { return keysUp[static_cast<int>(k)]; }
    bool KeyHeld(Key k) const { return keysHeld[static_cast<int>(k)]; }

    std::vector<TouchEvent> touches;
    std::string text; // typed this frame (UTF-8), for focused input fields

    bool focusGained = false;
    bool focusLost = false;
    bool resized = false;
    glm::ivec2 size{0}; // framebuffer pixels
    bool quitRequested = false;

    // Virtual controls: WASD / arrows, right-drag look (pixels, y up), Space, Shift.
    glm::vec2 move{0.0f};
    glm::vec2 look{0.0f};
    bool jumpPressed = false;
    bool sprintHeld = false;
};

// Turns SDL events into FrameInput. Held state carries over between frames.
class InputPump {
public:
    // Polls every pending SDL event (passing each to `window`, if any, for F11 and resizes).
    const FrameInput& Pump(Window* window);

    // The pieces of Pump, for driving by hand: start a frame, feed events, finish.
    void BeginFrame();
    // `windowSize` in window units and `pixelSize` in framebuffer pixels convert positions.
    void Apply(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 pixelSize);
    void EndFrame();
    const FrameInput& Current() const { return input_; }

private:
    glm::vec2 ToPixels(float x, float y, glm::ivec2 windowSize, glm::ivec2 pixelSize) const;
    FrameInput input_;
};

} // namespace app::desktop
