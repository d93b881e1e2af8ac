/*
 * Runs two clip players: a state machine that fires events and takes transitions, and a plain list
 * of named clips. OnEnable puts a component on the AnimatorSystem's list and OnDisable takes it
 * off; AfterUpdate advances the listed ones by the frame's delta time. An Animator step adds time,
 * fires the events it passed, then looks for a transition, and a state is entered only through
 * Enter. Event handlers may destroy the Animator or change its state, so the code that runs after
 * one checks a Ref and entrySeq_ first.
 */
#include "engine/animation/Animator.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

// Null when there is no current world or it has no animator system; OnEnable and OnDisable then
// skip the tracking.
AnimatorSystem* FindSystem() {
    World* w = World::Current();
    return w ? w->GetSystem<AnimatorSystem>() : nullptr;
}

std::string PathOf(const Component& c) { return c.gameObject() ? c.gameObject()->Path() : std::string("?"); }

// Loops whose clip is much shorter than a frame would otherwise fire unbounded events.
constexpr int kMaxLoopsPerStep = 16;

} // namespace

// ---------------------------------------------------------------- Animator

bool Animator::Resolve() {
    // Loads again only when the controller name has changed. A failed load counts as resolved too,
    // so a bad name costs one load and one log line, not one per call.
    if (controller == resolvedName_ && (ctrl_ || failed_)) return ctrl_ != nullptr;
    resolvedName_ = controller;
    ctrl_.reset();
    // Set before the load so that both early exits below leave it true; only a finished load
    // clears it.
    failed_ = true;
    // A state index means something only in the controller it came from, so the old one is
    // dropped; Enter sets it again from OnEnable or Play.
    state_ = -1;
    values_.clear();
    if (controller.empty()) return false;
    try {
        ctrl_ = AnimatorController::Load(controller);
    } catch (const DataError& e) {
        Log::Error("Animator on " + PathOf(*this) + ": " + e.what());
        return false;
    }
    failed_ = false;
    // One value per parameter in the same order, so an index from FindParameter fits both lists.
    for (auto& p : ctrl_->parameters) values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    return true;
}

// Gives the parameter's index, or -1 when the controller, the name or the type does not fit;
// setters then do nothing and getters return 0 or false. The cast lets const getters trigger the
// lazy load too.
int Animator::Param(const std::string& name, AnimatorParameterType want, const char* op) const {
    auto* self = const_cast<Animator*>(this);
    if (!self->Resolve()) return -1;
    int i = ctrl_->FindParameter(name);
    const char* problem = nullptr;
    if (i < 0) problem = "no parameter";
    else if (ctrl_->parameters[size_t(i)].type != want) problem = "wrong parameter type for";
    if (!problem) return i;
    // The key joins the call and the name, so SetFloat and GetFloat on the same missing name warn
    // once each instead of every frame.
    if (self->missingReported_.insert(std::string("param:") + op + name).second)
        Log::Warning("Animator on " + PathOf(*this) + " (" + controller + "): " + op + ": " + problem + " '" + name + "'");
    return -1;
}

void Animator::SetFloat(const std::string& name, float value) {
    // A stored NaN would make each float comparison in Holds fail except NotEqual, which would
    // hold.
    if (!IsFinite(value)) {
        Log::Warning("Animator on " + PathOf(*this) + ": SetFloat '" + name + "' ignored a non-finite value");
        return;
    }
    if (int i = Param(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[size_t(i)].f = value;
}
void Animator::SetInt(const std::string& name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int, "SetInt"); i >= 0) values_[size_t(i)].i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[size_t(i)].b = value;
}
void Animator::SetTrigger(const std::string& name) {
    // Stays set across steps until a transition that tests it is taken, ResetTrigger is called or
    // another controller is loaded.
    if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[size_t(i)].b = false;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
int Animator::GetInt(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Int, "GetInt");
    return i >= 0 ? values_[size_t(i)].i : 0;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[size_t(i)].b;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[size_t(i)].b;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!Resolve()) {
        Log::Warning("Animator on " + PathOf(*this) + ": Play '" + stateName + "' without a controller");
        return;
    }
    int s = ctrl_->FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator on " + PathOf(*this) + " (" + controller + "): no state '" + stateName + "'");
        return;
    }
    // A bad start falls back to the beginning. Values above 1 pass through: 1.5 on a 2 second clip
    // enters at 3 seconds.
    if (!IsFinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    Enter(s, normalizedTime * ctrl_->states[size_t(s)].length);
}

std::string Animator::GetCurrentStateName() const {
    if (!ctrl_ || state_ < 0) return {};
    return ctrl_->states[size_t(state_)].name;
}

bool Animator::IsInState(const std::string& stateName) const { return ctrl_ && state_ >= 0 && GetCurrentStateName() == stateName; }

// The state's time is not wrapped, so 3 seconds into a 2 second loop gives 1.5. The parser refuses
// a length of 0 or less, which keeps the division defined.
float Animator::normalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    return stateTime_ / ctrl_->states[size_t(state_)].length;
}

// Also used when a state re-enters itself. The new entrySeq_ tells a FireEvents or Advance still
// running to stop, and freshEntry_ lets events at exactly the entry time fire on the next step.
void Animator::Enter(int state, float time) {
    state_ = state;
    stateTime_ = time;
    ++entrySeq_;
    freshEntry_ = true;
}

void Animator::OnEnable() {
    if (auto* sys = FindSystem()) sys->Track(this);
    // Each enable starts over at the default state, while parameter values stay as they were
    // unless the controller is loaded anew.
    if (Resolve()) Enter(ctrl_->defaultState, 0);
}

void Animator::OnDisable() {
    if (auto* sys = FindSystem()) sys->Untrack(this);
}

void Animator::Advance(float dt) {
    if (!ctrl_ || state_ < 0) return;
    const AnimatorState& st = ctrl_->states[size_t(state_)];
    float step = dt * speed * st.speed;
    // A step of 0 does not return early: entry events and transitions are still handled, so a
    // state whose time stands still can be left.
    if (!IsFinite(step) || step < 0) step = 0; // clips do not run backwards here
    float from = stateTime_;
    stateTime_ = from + step;
    Ref<Animator> self(this);
    uint64_t seq = entrySeq_;
    FireEvents(from, stateTime_, state_);
    if (!self || entrySeq_ != seq) return; // a handler destroyed us or jumped to another state
    // Cleared only when no handler jumped, since after a jump the flag belongs to the newly
    // entered state.
    freshEntry_ = false;
    TryTransition();
}

void Animator::FireEvents(float from, float to, int state) {
    const AnimatorState& st = ctrl_->states[size_t(state)];
    // Time must have moved, except on the first step after an entry, where a step of 0 still fires
    // events at the entry time.
    if (st.events.empty() || (to <= from && !freshEntry_)) return;
    Ref<Animator> self(this);
    uint64_t seq = entrySeq_;
    bool fresh = freshEntry_;
    // The window leaves out its start, so an event on the border of two steps fires once: with
    // steps 0 to 0.5 and 0.5 to 1, an event at 0.5 fires in the first alone. A fresh entry takes
    // in its start as well.
    auto passes = [&](float at) { return (fresh ? at >= from : at > from) && at <= to; };
    int firstLoop = 0, lastLoop = 0;
    if (st.loop) {
        // Event times repeat once per clip length. With length 1 and a step from 0.9 to 1.1, loops
        // 0 and 1 are tried, and an event at 0.05 fires as 1.05 in loop 1.
        firstLoop = int(std::floor(from / st.length));
        lastLoop = std::min(int(std::floor(to / st.length)), firstLoop + kMaxLoopsPerStep);
    }
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent& e : st.events) {
            float at = float(k) * st.length + e.time;
            if (!passes(at)) continue;
            FireEvent(e);
            // The Ref is tested first, because entrySeq_ may not be read once the Animator is
            // destroyed.
            if (!self || entrySeq_ != seq) return;
        }
    }
}

// Calls the method on every component of the object that has it, turning the event's text into the
// kind of argument each one takes.
void Animator::FireEvent(const AnimationEvent& e) {
    GameObject* go = gameObject();
    if (!go) return;
    // Collected as Refs before the first call, since a handler may add or destroy components on
    // this object.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->Components())
        if (c->Type() && c->Type()->FindMethod(e.method)) targets.emplace_back(c.get());
    if (targets.empty()) {
        if (missingReported_.insert("event:" + e.method).second)
            Log::Error("Animator on " + PathOf(*this) + " (" + controller + "): no component has the event method '" +
                       e.method + "'");
        return;
    }
    for (auto& t : targets) {
        Component* c = t.Get();
        if (!c || !c->Type()) continue;
        const MethodInfo* m = c->Type()->FindMethod(e.method);
        if (!m) continue;
        ArgValue arg;
        const std::string& s = e.arg;
        bool ok = true;
        switch (m->arg) {
        case ArgKind::None:
        case ArgKind::Object: break;
        case ArgKind::Int: {
            int v = 0;
            if (e.hasArg) {
                // The whole text must be an integer: 12 passes, while 12px or 1.5 stops early and
                // is reported. Without an argument the method gets 0.
                auto r = std::from_chars(s.data(), s.data() + s.size(), v);
                ok = r.ec == std::errc() && r.ptr == s.data() + s.size();
            }
            arg = v;
            break;
        }
        case ArgKind::Float: {
            float v = 0;
            if (e.hasArg) {
                char* end = nullptr;
                v = std::strtof(s.c_str(), &end);
                // strtof accepts words such as inf and nan, so the result is checked as well as
                // the end of the text.
                ok = !s.empty() && end == s.c_str() + s.size() && IsFinite(v);
            }
            arg = v;
            break;
        }
        case ArgKind::Bool:
            ok = !e.hasArg || s == "true" || s == "false";
            arg = e.hasArg && s == "true";
            break;
        case ArgKind::String: arg = s; break;
        }
        if (!ok) {
            if (missingReported_.insert("arg:" + e.method).second)
                Log::Error("Animator on " + PathOf(*this) + " (" + controller + "): event '" + e.method + "' argument '" +
                           s + "' is not a " + ArgKindName(m->arg));
            // Only this component is passed over; another may take a different kind of argument
            // under the same method name.
            continue;
        }
        CallMethod(*c, e.method, arg);
    }
}

// The index needs no range check, as the parser resolved it and values_ has one entry per
// parameter. Bools compare as 1 or 0, so notEqual true (threshold 1) holds while the value is
// false.
bool Animator::Holds(const AnimatorCondition& c) const {
    const AnimatorParameter& p = ctrl_->parameters[size_t(c.parameter)];
    const Value& v = values_[size_t(c.parameter)];
    float x = 0;
    switch (p.type) {
    case AnimatorParameterType::Trigger: return v.b;
    case AnimatorParameterType::Bool: x = v.b ? 1.0f : 0.0f; break;
    case AnimatorParameterType::Float: x = v.f; break;
    case AnimatorParameterType::Int:
        switch (c.mode) {
        case ConditionMode::Greater: return v.i > int(c.threshold);
        case ConditionMode::Less: return v.i < int(c.threshold);
        case ConditionMode::Equals: return v.i == int(c.threshold);
        case ConditionMode::NotEqual: return v.i != int(c.threshold);
        case ConditionMode::If: return false;
        }
        return false;
    }
    switch (c.mode) {
    case ConditionMode::Greater: return x > c.threshold;
    case ConditionMode::Less: return x < c.threshold;
    case ConditionMode::Equals: return x == c.threshold;
    case ConditionMode::NotEqual: return x != c.threshold;
    case ConditionMode::If: return false;
    }
    return false;
}

// Takes the first match in file order and stops, so a chain of states needs one step for each
// link.
void Animator::TryTransition() {
    // "Any" transitions win over the current state's own, as in the usual editors.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : ctrl_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            // Exit time is a fraction of the clip: with length 2 and exitTime 0.75 the way opens
            // at 1.5 seconds, and it stays open in later loops.
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            bool all = true;
            for (auto& c : t.conditions) all = all && Holds(c);
            if (!all) continue;
            // Triggers are used up only by the transition taken; a candidate that fails leaves
            // them set for the next one.
            for (auto& c : t.conditions)
                if (ctrl_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
                    values_[size_t(c.parameter)].b = false;
            // Time beyond the exit point is not carried over into the new state.
            Enter(t.to, 0);
            return;
        }
    }
}

// ---------------------------------------------------------------- Animation

void Animation::Play() {
    if (clips.empty()) {
        Log::Warning("Animation on " + PathOf(*this) + ": no clips to play");
        return;
    }
    // A default name that is not in the list ends in the other overload's warning, not in the
    // first clip.
    Play(clip.empty() ? clips.front().name : clip);
}

// Restarts from 0 even if the clip is already playing. The first match wins among equal names, and
// an unknown name leaves the running clip alone.
bool Animation::Play(const std::string& name) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        playing_ = int(i);
        time_ = 0;
        return true;
    }
    Log::Warning("Animation on " + PathOf(*this) + ": no clip '" + name + "'");
    return false;
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0;
}

void Animation::Rewind() { time_ = 0; }

bool Animation::IsPlaying(const std::string& name) const {
    // The clip list is public and may shrink while an index into it is held, so the range is
    // checked before use.
    return playing_ >= 0 && size_t(playing_) < clips.size() && clips[size_t(playing_)].name == name;
}

std::string Animation::currentClip() const {
    return playing_ >= 0 && size_t(playing_) < clips.size() ? clips[size_t(playing_)].name : std::string();
}

void Animation::Advance(float dt) {
    if (playing_ < 0) return;
    if (size_t(playing_) >= clips.size()) { // the list was edited under us
        playing_ = -1;
        return;
    }
    const LegacyClip& c = clips[size_t(playing_)];
    if (!IsFinite(dt) || dt < 0) dt = 0;
    time_ += dt;
    // fmod by 0 gives NaN, and a NaN or infinite length would never be reached, so such a clip
    // stops on its first step.
    if (c.length <= 0 || !IsFinite(c.length)) {
        playing_ = -1;
        time_ = 0;
    } else if (time_ >= c.length) {
        // Keeps the overshoot: with length 0.4, 0.3 already played and a step of 0.2, the time 0.5
        // wraps to 0.1.
        if (c.loop) time_ = std::fmod(time_, c.length);
        else {
            playing_ = -1;
            // Time rests at the clip's end, unlike Stop, which puts it back to 0.
            time_ = c.length;
        }
    }
}

void Animation::OnEnable() {
    if (auto* sys = FindSystem()) sys->Track(this);
    if (playAutomatically && !clips.empty()) Play();
}

void Animation::OnDisable() {
    if (auto* sys = FindSystem()) sys->Untrack(this);
    Stop();
}

// ---------------------------------------------------------------- system

void AnimatorSystem::Track(Component* c) {
    // A component listed twice would advance twice per frame.
    for (auto& r : live_)
        if (r == c) return;
    live_.emplace_back(c);
}

// Only empties the slot; AfterUpdate erases empty slots once its walk is done.
void AnimatorSystem::Untrack(Component* c) {
    for (auto& r : live_)
        if (r == c) r.Reset();
}

void AnimatorSystem::AfterUpdate() {
    float dt = Time::deltaTime();
    // Handlers may enable other animators: walk a snapshot.
    std::vector<Ref<Component>> snapshot = live_;
    for (auto& r : snapshot) {
        Component* c = r.Get();
        // An earlier handler in this walk may have destroyed or disabled this one. Components
        // enabled during the walk are not in the snapshot and start next frame.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animator*>(c)) a->Advance(dt);
        else if (auto* l = dynamic_cast<Animation*>(c)) l->Advance(dt);
    }
    std::erase_if(live_, [](const Ref<Component>& r) { return !r; });
}

void Animator::Register(TypeRegistry& r) {
    // Play is bound to PlayState, which takes the state name alone, without the start time.
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::PlayState);
}

void Animation::Register(TypeRegistry& r) {
    // Play is bound to PlayNamed because the overloaded Play does not name a single function.
    r.Add<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", &Animation::PlayNamed)
        .Method("Stop", &Animation::Stop)
        .Method("Rewind", &Animation::Rewind);
}

} // namespace engine
