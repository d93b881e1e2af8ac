/*
 * Keeps one process-wide snapshot of mouse, keys, touches and typed text. Feed calls such as
 * PressKey and AddTouch write into it, and the getters read it without changing it. BeginFrame
 * ends the previous frame's one-frame signals, so it has to run before the new frame's events are
 * fed; run after them, it would wipe them unread.
 */
#include "engine/input/Input.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Held flags last until a release is fed; Down and Up flags, scroll and typed text last until the
// next BeginFrame.
struct State {
    std::vector<Touch> touches;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    glm::vec2 mousePos{0}, lastMousePos{0}, scroll{0};
    bool mousePresent = false;
    std::array<bool, size_t(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
    std::string typed;
};

State& S() {
    static State s;
    return s;
}

bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
bool ValidButton(int b) { return b >= 0 && b < 3; }

// Indexed by KeyCode value, so the order must match the enum. The assert below catches a missing
// or extra name, but not two swapped ones.
constexpr const char* kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7",
    "Alpha8", "Alpha9", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "LeftShift", "RightShift",
    "LeftControl", "Escape", "Return", "Backspace", "Tab", "F1", "F11", "F12"};
static_assert(std::size(kKeyNames) == size_t(KeyCode::Count));

} // namespace

const char* KeyCodeName(KeyCode k) { return size_t(k) < std::size(kKeyNames) ? kKeyNames[size_t(k)] : "None"; }

// Matches the exact spelling, including case. The search skips index 0, so "None" and unknown
// names both end at the final return.
KeyCode KeyCodeFromName(const std::string& name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return KeyCode(i);
    return KeyCode::None;
}

int Input::touchCount() { return int(S().touches.size()); }

// An index out of range yields a canceled touch with finger id -1 instead of reading past the
// list.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{-1, TouchPhase::Canceled, {0, 0}, {0, 0}, 0};
    return S().touches[size_t(index)];
}

// Refers to the live list, so BeginFrame, AddTouch or Reset can invalidate iterators a caller
// still holds.
const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[size_t(b)]; }
glm::vec2 Input::mousePosition() { return S().mousePos; }
glm::vec2 Input::mouseDelta() { return S().mousePos - S().lastMousePos; }
glm::vec2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::mousePresent() { return S().mousePresent; }

bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().keyHeld[size_t(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyDown[size_t(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keyUp[size_t(k)]; }
bool Input::anyKeyDown() {
    auto& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() { return S().typed; }

void Input::BeginFrame() {
    auto& s = S();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = {0, 0};
    s.typed.clear();
    // Taken before new positions arrive, so mouseDelta covers all movement fed since this call.
    s.lastMousePos = s.mousePos;
    // Ended and canceled touches are removed here, not when they end, which gives readers one
    // frame to see them.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        // A finger that gets no new event this frame therefore reads as Stationary with no
        // movement.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void Input::SetMousePosition(glm::vec2 p) {
    if (!IsFinite(p)) return;
    auto& s = S();
    if (!s.mousePresent) s.lastMousePos = p; // no jump on the first feed
    s.mousePresent = true;
    s.mousePos = p;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    auto& s = S();
    s.mousePresent = true;
    size_t i = size_t(b);
    // Only a change of state raises a signal, so repeated "down" feeds count as one press. A press
    // and release within one frame leave both Down and Up set while Held is already false.
    if (down && !s.mouseHeld[i]) s.mouseDown[i] = true;
    if (!down && s.mouseHeld[i]) s.mouseUp[i] = true;
    s.mouseHeld[i] = down;
}

void Input::SetMouse(glm::vec2 p, bool leftDown) {
    SetMousePosition(p);
    SetMouseButton(0, leftDown);
}

void Input::AddScroll(glm::vec2 d) {
    if (IsFinite(d)) S().scroll += d;
}

void Input::PressKey(KeyCode k) {
    if (!ValidKey(k)) return;
    auto& s = S();
    // Key repeat from the host does not raise keyDown again, because the key is still held.
    if (!s.keyHeld[size_t(k)]) s.keyDown[size_t(k)] = true;
    s.keyHeld[size_t(k)] = true;
}

void Input::ReleaseKey(KeyCode k) {
    if (!ValidKey(k)) return;
    auto& s = S();
    if (s.keyHeld[size_t(k)]) s.keyUp[size_t(k)] = true;
    s.keyHeld[size_t(k)] = false;
}

void Input::TypeText(const std::string& utf8) { S().typed += utf8; }

void Input::AddTouch(int fingerId, TouchPhase phase, glm::vec2 position, int tapCount) {
    if (!IsFinite(position)) return;
    auto& s = S();
    for (auto& t : s.touches) {
        if (t.fingerId != fingerId) continue;
        // Several moves in one frame add up: from x 10 to 14 and then 20 gives 4 + 6 = 10.
        t.deltaPosition += position - t.position;
        t.position = position;
        // A finger that began this frame stays Began until the next frame.
        if (t.phase != TouchPhase::Began || phase == TouchPhase::Ended || phase == TouchPhase::Canceled) t.phase = phase;
        t.tapCount = tapCount;
        return;
    }
    // An unknown finger is added with whatever phase was fed, even Ended, and then lasts until the
    // next BeginFrame.
    s.touches.push_back(Touch{fingerId, phase, position, {0, 0}, tapCount});
}

// Also forgets that a mouse was present, so the next position fed starts with a zero delta. Held
// keys vanish without an Up signal.
void Input::Reset() { S() = State{}; }

} // namespace engine
