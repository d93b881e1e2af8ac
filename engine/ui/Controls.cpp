/*
 * Merges the on-screen controls and scripted overrides into one set of axis and button reads.
 * Controls enter a shared list when constructed; each read scans it by name, gathers values from
 * the live ones, then applies the override sets unless every match is hidden. Override edges are
 * queued and take effect in BeginFrame, so it has to run once per frame before the reads. The
 * joystick stores its value until release, while the look pad and button stamp the frame number,
 * so their deltas and edges expire without a reset.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Every live control, shown or hidden: the hidden rule needs to know a name has one.
std::vector<ControlBase*>& Registry() {
    // Built on first use, so a control constructed during static initialisation still finds a
    // valid list.
    static std::vector<ControlBase*> all;
    return all;
}

struct Overrides {
    std::map<std::string, float> axes;
    std::set<std::string> held;        // HoldButton
    std::set<std::string> pendingPress; // PressButton, for the next frame
    std::set<std::string> pressed;      // this frame's one-frame presses
    std::set<std::string> pendingDown, pendingUp;
    std::set<std::string> downNow, upNow;
};

Overrides& O() {
    static Overrides o;
    return o;
}

// Tells a name nobody publishes (any false, not hidden) from one whose publishers are all out of
// action (any true, anyLive false, hidden).
struct Presence {
    bool any = false;
    bool anyLive = false;
    bool Hidden() const { return any && !anyLive; }
};

// Calls onLive only for live publishers, but counts hidden ones too, since the hidden rule depends
// on both.
template <class F>
Presence Scan(bool axis, const std::string& name, F&& onLive) {
    Presence p;
    for (ControlBase* c : Registry()) {
        if (!(axis ? c->PublishesAxis(name) : c->PublishesButton(name))) continue;
        p.any = true;
        if (c->Live()) {
            p.anyLive = true;
            onLive(*c);
        }
    }
    return p;
}

// Keeps NaN and infinity out of the axis comparison and the stored overrides.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

} // namespace

ControlBase::ControlBase() { Registry().push_back(this); }
// The list holds raw pointers, so a control must leave it before its memory goes, or the next scan
// would read a dead object.
ControlBase::~ControlBase() { std::erase(Registry(), this); }

float Controls::GetAxis(const std::string& name) {
    float best = 0;
    Presence p = Scan(true, name, [&](ControlBase& c) {
        float v = Finite(c.AxisValue(name));
        // The strongest deflection wins whatever its sign: 0.3 and -0.8 give -0.8. On equal
        // strength the control registered first is kept.
        if (std::fabs(v) > std::fabs(best)) best = v;
    });
    auto it = O().axes.find(name);
    // An axis override replaces the live value even when it is the smaller one, unlike button
    // overrides, which are only OR-ed in.
    if (it != O().axes.end()) return p.Hidden() ? 0.0f : it->second;
    return best;
}

bool Controls::GetButton(const std::string& name) {
    bool raw = false;
    Presence p = Scan(false, name, [&](ControlBase& c) { raw = raw || c.ButtonHeld(name); });
    if (p.Hidden()) return false;
    // An override can press a button but can't release one that a finger is holding.
    return raw || O().held.count(name) || O().pressed.count(name);
}

bool Controls::GetButtonDown(const std::string& name) {
    bool raw = false;
    Presence p = Scan(false, name, [&](ControlBase& c) { raw = raw || c.ButtonDown(name); });
    if (p.Hidden()) return false;
    return raw || O().downNow.count(name);
}

bool Controls::GetButtonUp(const std::string& name) {
    bool raw = false;
    Presence p = Scan(false, name, [&](ControlBase& c) { raw = raw || c.ButtonUp(name); });
    if (p.Hidden()) return false;
    return raw || O().upNow.count(name);
}

void Controls::SetAxisOverride(const std::string& name, float value) { O().axes[name] = Finite(value); }
void Controls::ClearAxisOverride(const std::string& name) { O().axes.erase(name); }
void Controls::PressButton(const std::string& name) { O().pendingPress.insert(name); }

void Controls::HoldButton(const std::string& name, bool held) {
    auto& o = O();
    // Only a real change of state queues an edge, so calling this with the same value every frame
    // gives one down and one up.
    if (held && !o.held.count(name)) {
        o.held.insert(name);
        o.pendingDown.insert(name);
        o.pendingUp.erase(name);
    } else if (!held && o.held.count(name)) {
        o.held.erase(name);
        o.pendingUp.insert(name);
        o.pendingDown.erase(name);
    }
}

void Controls::ClearOverrides() {
    // Queued and current edges go too, so a button held by an override ends without an up edge.
    O() = Overrides{};
    cursorLocked = false;
}

void Controls::BeginFrame() {
    auto& o = O();
    o.downNow.clear();
    o.upNow.clear();
    // Last frame's one-frame presses end here. PressButton in frame 5 reads down in frame 6 and up
    // in frame 7, unless HoldButton still holds the name.
    for (auto& n : o.pressed)
        if (!o.held.count(n)) o.upNow.insert(n);
    o.pressed = std::move(o.pendingPress);
    // A moved-from set has unspecified contents, so it is emptied explicitly.
    o.pendingPress.clear();
    for (auto& n : o.pressed) {
        o.downNow.insert(n);
        // A name pressed again in consecutive frames reads as down once more, not as down and up
        // together.
        o.upNow.erase(n);
    }
    o.downNow.merge(o.pendingDown);
    // merge leaves names already present in the target behind in the source; without the clear
    // they would fire again next frame.
    o.pendingDown.clear();
    o.upNow.merge(o.pendingUp);
    o.pendingUp.clear();
}

// ---- Joystick ----

float Joystick::AxisValue(const std::string& n) const {
    if (n == horizontalAxis) return input_.x;
    if (n == verticalAxis) return input_.y;
    return 0;
}

void Joystick::OnBeginDrag(PointerEventData& e) {
    Follow(e.position);
    if (!used_) {
        // Set before Invoke, so a listener that causes another drag can't fire the event twice.
        used_ = true;
        onFirstUse.Invoke();
    }
}

void Joystick::Follow(glm::vec2 screenPos) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !std::isfinite(screenPos.x) || !std::isfinite(screenPos.y)) return;
    Rect r = rt->ScreenRect();
    float range = std::isfinite(handleRange) && handleRange > 0 ? handleRange : 1.0f;
    glm::vec2 half = r.size() * 0.5f * range;
    // Written as a negated test so that NaN fails it as well as zero; this guards the division
    // below.
    if (!(half.x > 0 && half.y > 0)) {
        Release();
        return;
    }
    // Offset from the centre in units of the half size. On a 200 x 200 pixel base with range 1, a
    // pointer 150 pixels right gives (1.5, 0), cut to (1, 0) below.
    glm::vec2 v = (screenPos - r.center()) / half;
    if (axes == JoystickAxes::Horizontal) v.y = 0;
    if (axes == JoystickAxes::Vertical) v.x = 0;
    float len = glm::length(v);
    if (!std::isfinite(len)) {
        Release();
        return;
    }
    if (len > 1) v /= len;
    input_ = len < deadZone ? glm::vec2(0) : v;
    // The knob follows v even inside the dead zone, where input_ is zero. It is placed in local
    // units from rect(), not screen pixels, so the canvas scale isn't applied twice.
    if (RectTransform* h = handle.Get()) h->anchoredPosition = v * rt->rect().size() * 0.5f * range;
}

void Joystick::Release() {
    input_ = {0, 0};
    if (RectTransform* h = handle.Get()) h->anchoredPosition = {0, 0};
}

// ---- TouchPad ----

float TouchPad::AxisValue(const std::string& n) const {
    // A delta counts only in the frame that recorded it, so a finger resting still reads zero.
    glm::vec2 d = deltaFrame_ == Time::frameCount() ? delta_ : glm::vec2(0);
    if (Controls::cursorLocked && !dragging_ && Input::mousePresent()) d = Input::mouseDelta();
    float s = std::isfinite(sensitivity) ? sensitivity : 0.0f;
    if (n == horizontalAxis) return d.x * s;
    if (n == verticalAxis) return d.y * s;
    return 0;
}

void TouchPad::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    if (!used_) {
        used_ = true;
        onFirstUse.Invoke();
    }
}

void TouchPad::OnDrag(PointerEventData& e) {
    int frame = Time::frameCount();
    // Several moves in one frame add up, 3 then 4 giving 7; the first move of a new frame starts
    // again from zero.
    if (deltaFrame_ != frame) delta_ = {0, 0};
    delta_ += e.delta;
    deltaFrame_ = frame;
}

// ---- ControlButton ----

bool ControlButton::ButtonDown(const std::string& n) const { return n == buttonName && downFrame_ == Time::frameCount(); }
bool ControlButton::ButtonUp(const std::string& n) const { return n == buttonName && upFrame_ == Time::frameCount(); }

void ControlButton::OnPointerDown(PointerEventData& e) {
    if (held_) return; // a second finger on the same button
    held_ = true;
    pointer_ = e.pointerId;
    downFrame_ = Time::frameCount();
}

void ControlButton::OnPointerUp(PointerEventData& e) {
    // Only the pointer that started the hold can end it, so lifting a second finger changes
    // nothing.
    if (!held_ || e.pointerId != pointer_) return;
    held_ = false;
    upFrame_ = Time::frameCount();
}

// A disabled component gets no pointer events, so the hold has to end here; a held_ left set would
// make OnPointerDown ignore later presses.
void ControlButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    upFrame_ = Time::frameCount();
}

void Joystick::Register(TypeRegistry& r) {
    r.Add<Joystick>("Joystick")
        .Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Field("axes", &Joystick::axes)
        .Field("deadZone", &Joystick::deadZone)
        .Field("handleRange", &Joystick::handleRange)
        .Field("handle", &Joystick::handle)
        .Field("onFirstUse", &Joystick::onFirstUse);
}

void TouchPad::Register(TypeRegistry& r) {
    r.Add<TouchPad>("TouchPad")
        .Field("horizontalAxis", &TouchPad::horizontalAxis)
        .Field("verticalAxis", &TouchPad::verticalAxis)
        .Field("sensitivity", &TouchPad::sensitivity)
        .Field("onFirstUse", &TouchPad::onFirstUse);
}

void ControlButton::Register(TypeRegistry& r) {
    r.Add<ControlButton>("ControlButton").Field("buttonName", &ControlButton::buttonName);
}

} // namespace engine
