#pragma once
// What the player's devices did this frame. The host (desktop player, runner,
// tests) feeds it before each world frame; "Down"/"Up" mean this frame only.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, LeftShift, RightShift, LeftControl, Escape, Return, Backspace, Tab,
    F1, F11, F12,
    Count
};
const char* KeyCodeName(KeyCode k);
KeyCode KeyCodeFromName(const std::string& name); // KeyCode::None when unknown

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    int tapCount = 1;
};

struct Input {
    // ---- reading ----
    static int touchCount();
    // A default touch (Canceled, finger -1) for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // 0 left, 1 right, 2 middle; false for any other index.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition(); // screen pixels, origin bottom-left
    static glm::vec2 mouseDelta();    // movement since the last frame
    static glm::vec2 mouseScrollDelta();
    static bool mousePresent();       // the host has fed a mouse at least once

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKeyDown();
    // Characters typed this frame (for input fields).
    static const std::string& inputString();

    // ---- feeding ----
    // Starts a frame: clears this-frame flags, drops touches that ended, and
    // turns the rest Stationary until they are fed again.
    static void BeginFrame();
    static void SetMousePosition(glm::vec2 position);
    static void SetMouseButton(int button, bool down);
    // Position and the left button in one call.
    static void SetMouse(glm::vec2 position, bool leftDown);
    static void AddScroll(glm::vec2 delta);
    static void PressKey(KeyCode k);
    static void ReleaseKey(KeyCode k);
    static void TypeText(const std::string& utf8);
    // Feeds one finger: a new fingerId is added, a known one updated (its
    // delta computed from the last position). Non-finite positions are ignored.
    static void AddTouch(int fingerId, TouchPhase phase, glm::vec2 position, int tapCount = 1);
    // Everything back to nothing pressed (tests, focus loss).
    static void Reset();
};

} // namespace engine
