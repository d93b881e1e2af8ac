/*
 * Runs tweens: handles change settings on shared cores, sequences place child cores on a timeline,
 * and TweenSystem moves the top-level cores forward. Advance adds the frame time and Goto does the
 * rest: it waits out the delay, claims the property, begins the core, applies the eased progress
 * and finishes. A sequence is a core too, and its Apply sends its children through the same Goto.
 * `done` marks a core as over; a rewind revives it only if it completed rather than was killed.
 * Callbacks may start or kill tweens in the middle of a step, so `done` is tested again after
 * calls out.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Frame times summed in floats drift; a tween this close to its end is at its end.
constexpr double kTimeEpsilon = 1e-5;

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

namespace detail {

// `begun` is left set: a replay does not call Begin or Claim again, so it runs from the start
// values read the first time.
void TweenCore::Rewind() {
    done = false;
    completed = false;
    position = 0;
}

// The delay counts once, not once per loop: a 0.5 s delay with 3 loops of 1 s gives 3.5. Negative
// loops mean forever.
double TweenCore::Total() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return double(delay) + double(duration) * double(loops);
}

struct SequenceCore final : TweenCore {
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween; // or a callback
        std::function<void()> call;
        bool fired = false;
    };
    std::vector<Item> items; // by time, insertion order among equals
    // Start time of the tween placed last, which is where Join puts the next one.
    double lastStart = 0;
    // The loop the items are in now. It trails the index passed to Apply until the missed loops
    // have been played out.
    int loop = 0;

    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    void Insert(Item item) {
        // upper_bound puts an item after those with an equal time; lower_bound would reverse the
        // order in which they were added.
        auto it = std::upper_bound(items.begin(), items.end(), item.at,
                                   [](double at, const Item& i) { return at < i.at; });
        items.insert(it, std::move(item));
    }

    // Reads the raw fraction and ignores the eased one, so an ease set on a sequence does not bend
    // its timeline.
    void Apply(float, float raw, int loopIndex) override {
        // Crossing into a later loop: finish this one, then play again from the start.
        while (loop < loopIndex && !done) {
            // Loops skipped by a long step are still played in full. When a 1 s sequence steps
            // from 0.9 to 2.1, it runs loop 0 to its end, then all of loop 1, then loop 2 up to
            // 0.1, and callbacks fire in each.
            Run(duration);
            RewindItems();
            ++loop;
        }
        if (!done) Run(double(raw) * duration);
    }

    void Run(double t) {
        // `done` is tested on each pass because an item's callback may kill this sequence.
        for (size_t i = 0; i < items.size() && !done; ++i) {
            Item& item = items[i];
            if (t + kTimeEpsilon < item.at) continue;
            if (item.tween) {
                std::shared_ptr<TweenCore> child = item.tween; // the callback may drop the item
                // The time passed may lie beyond the child's end. Goto then treats the child as
                // finished, so a long step still gives its end value and OnComplete.
                if (!child->done) system->Goto(*child, std::max(0.0, t - item.at));
            } else if (!item.fired) {
                // Marked before the call, so a callback that leads back into this sequence does
                // not fire twice.
                item.fired = true;
                if (item.call) TweenSystem::Guarded("sequence callback", item.call);
            }
        }
    }

    void RewindItems() {
        // Goes backwards so that the earliest tween of a property is restored last and its start
        // value stands. After moves from 0 to 5 and 5 to 9, this sets 5 and then 0.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            it->fired = false;
            if (!it->tween) continue;
            TweenCore& c = *it->tween;
            if (c.done && !c.completed) continue; // killed children stay dead
            c.Rewind();
            if (c.begun && !c.TargetLost()) TweenSystem::Guarded("tween rewind", [&c] { c.Apply(0, 0, 0); });
        }
    }

    // Reached when an enclosing sequence starts over. `loop` must return to 0 too, or Apply would
    // not play the early loops out again.
    void Rewind() override {
        TweenCore::Rewind();
        loop = 0;
        RewindItems();
    }

    // Children stop where they are, without their OnComplete.
    void KillChildren() override {
        for (auto& item : items)
            if (item.tween) system->KillCore(*item.tween, false);
    }

    void ForEachChild(const std::function<void(TweenCore&)>& fn) override {
        for (auto& item : items)
            if (item.tween) fn(*item.tween);
    }
};

} // namespace detail

using detail::TweenCore;

// ---------------------------------------------------------------- handle

namespace {
// A child's place on its sequence's timeline is fixed when it is added.
bool PlacedInSequence(const TweenCore& c, const char* what) {
    if (!c.parent) return false;
    Log::Warning(std::string(what) + " ignored: the tween is already placed in a sequence; set it before adding it");
    return true;
}
} // namespace

Tween& Tween::SetDelay(float seconds) {
    auto c = Core();
    if (!c || c->begun || PlacedInSequence(*c, "Tween::SetDelay")) return *this;
    c->delay = std::max(0.0f, FiniteOr(seconds, 0.0f));
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    // Allowed while running: the next step reads the new curve at the same progress, so the value
    // may jump.
    if (auto c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    auto c = Core();
    if (!c) return *this;
    if (c->begun) {
        Log::Warning("Tween::SetLoops ignored: the tween has already started");
        return *this;
    }
    if (PlacedInSequence(*c, "Tween::SetLoops")) return *this;
    // Any negative count becomes -1, which means forever; 0 becomes 1.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    if (c->IsSequence() && type == LoopType::Yoyo) {
        Log::Warning("Tween::SetLoops: sequences loop by restarting; Yoyo reads as Restart");
        type = LoopType::Restart;
    }
    c->loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    // Advance reads this on top-level tweens only; a child follows the clock of its sequence.
    if (auto c = Core()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Core(); c && !c->begun) c->relative = relative;
    return *this;
}

Tween& Tween::SetId(std::string propertyKey) {
    // Keys are compared when a tween begins, so changing one on a running tween matters only to
    // those that begin later. A tween that began without a key stays out of claims_.
    if (auto c = Core()) c->key = std::move(propertyKey);
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target, std::string propertyKey) {
    auto c = Core();
    if (!c) return *this;
    if (!target) {
        Log::Error("Tween::SetTarget: the target is missing (null or destroyed); the tween is killed");
        // Killed rather than left to run without a target, where nothing would stop it when the
        // object goes.
        if (c->system) c->system->KillCore(*c, false);
        return *this;
    }
    c->target = target;
    c->hasTarget = true;
    if (!propertyKey.empty()) c->key = std::move(propertyKey);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto c = Core()) {
        c->onComplete = std::move(fn);
        // Clears an owner left by the other overload; otherwise Finish would still tie the new
        // callback to it.
        c->completeBound = false;
        c->completeOwner.Reset();
    }
    return *this;
}

Tween& Tween::OnComplete(Component* owner, std::function<void()> fn) {
    if (auto c = Core()) {
        c->onComplete = std::move(fn);
        c->completeBound = true; // a null owner means the call never runs
        c->completeOwner = Ref<Component>(owner);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto c = Core()) c->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::Pause() {
    // Holds back top-level tweens only: a paused child still moves with its sequence. Kill with
    // complete also works on a paused tween.
    if (auto c = Core()) c->playing = false;
    return *this;
}

Tween& Tween::Play() {
    if (auto c = Core()) c->playing = true;
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto c = Core(); c && c->system) c->system->KillCore(*c, complete);
}

bool Tween::IsActive() const {
    auto c = Core();
    return c && c->Active();
}

bool Tween::IsPlaying() const {
    auto c = Core();
    return c && c->Active() && c->playing;
}

float Tween::Duration(bool includeLoopsAndDelay) const {
    auto c = Core();
    if (!c) return 0;
    // Infinite for a tween that loops forever.
    return includeLoopsAndDelay ? float(c->Total()) : c->duration;
}

float Tween::Elapsed() const {
    auto c = Core();
    // Includes the delay, and the last step may carry it a little past Total().
    return c ? float(c->position) : 0.0f;
}

Ref<Object> Tween::Target() const {
    auto c = Core();
    return c ? c->target : Ref<Object>();
}

std::string Tween::Id() const {
    auto c = Core();
    return c ? c->key : std::string();
}

// ---------------------------------------------------------------- sequence

detail::SequenceCore* Sequence::Seq() const {
    // Null for an empty handle or a plain tween; the callers below return early on it.
    auto c = Core();
    return c && c->IsSequence() ? static_cast<detail::SequenceCore*>(c.get()) : nullptr;
}

Sequence& Sequence::Place(double at, Tween tween, bool join) {
    detail::SequenceCore* seq = Seq();
    auto child = tween.Core();
    if (!seq) return *this;
    const char* problem = nullptr;
    if (seq->done) problem = "the sequence is no longer active";
    else if (seq->begun) problem = "the sequence has already started";
    else if (!child || !child->Active()) problem = "the tween is not active";
    else if (child->parent) problem = "the tween is already in a sequence";
    else if (child->begun) problem = "the tween has already started";
    // Catches indirect cycles too: if A holds B, adding A to B meets A on the way up from B.
    for (detail::TweenCore* p = seq; p && !problem; p = p->parent)
        if (p == child.get()) problem = "a sequence cannot contain itself";
    if (problem) {
        Log::Error(std::string("Sequence: cannot add a tween: ") + problem);
        return *this;
    }
    // An endless child has an infinite Total(), which would make the sequence's duration infinite.
    if (child->loops < 0) {
        Log::Warning("Sequence: a tween inside a sequence cannot loop forever; it plays once");
        child->loops = 1;
    }
    if (join) at = seq->lastStart;
    at = std::max(0.0, std::isfinite(at) ? at : 0.0);
    // From here on the sequence drives the child. Advance skips it and drops it from tweens_, and
    // the item's shared pointer keeps it alive.
    child->parent = seq;
    seq->lastStart = at;
    // A shorter tween never shrinks the sequence. Append of 2 s and Join of 3 s both start at 0
    // and give 3, so the next Append starts at 3.
    seq->duration = float(std::max(double(seq->duration), at + child->Total()));
    seq->Insert({at, child, {}, false});
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    detail::SequenceCore* seq = Seq();
    return Place(seq ? seq->duration : 0.0, std::move(tween), false);
}

Sequence& Sequence::Join(Tween tween) { return Place(0, std::move(tween), true); }

Sequence& Sequence::Insert(float time, Tween tween) { return Place(time, std::move(tween), false); }

Sequence& Sequence::AppendInterval(float seconds) {
    detail::SequenceCore* seq = Seq();
    if (!seq) return *this;
    if (seq->done || seq->begun) {
        Log::Error("Sequence: cannot add an interval: the sequence has already started");
        return *this;
    }
    // Only the length grows and no item is added. lastStart stays, so a Join after the interval
    // still lines up with the tween before it.
    seq->duration += std::max(0.0f, FiniteOr(seconds, 0.0f));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    detail::SequenceCore* seq = Seq();
    return InsertCallback(seq ? seq->duration : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    detail::SequenceCore* seq = Seq();
    if (!seq) return *this;
    if (seq->done || seq->begun) {
        Log::Error(std::string("Sequence: cannot add a callback: ") +
                   (seq->done ? "the sequence is no longer active" : "the sequence has already started"));
        return *this;
    }
    // Negative or non-finite times read as 0. lastStart is left alone, so callbacks do not shift a
    // later Join.
    double at = std::max(0.0f, FiniteOr(time, 0.0f));
    seq->duration = float(std::max(double(seq->duration), at));
    seq->Insert({at, nullptr, std::move(fn), false});
    return *this;
}

// ---------------------------------------------------------------- front door

TweenSystem* Tweens::System() {
    World* w = World::Current();
    if (!w) return nullptr;
    // Created on first use in a world, even by a query such as ActiveCount.
    if (auto* s = w->GetSystem<TweenSystem>()) return s;
    return w->AddSystem<TweenSystem>();
}

Tween Tweens::Start(std::shared_ptr<detail::TweenCore> core) {
    TweenSystem* s = System();
    if (!s) {
        Log::Error("Tweens: no world is running; no tween started");
        return Tween();
    }
    return s->Add(std::move(core));
}

engine::Sequence Tweens::Sequence() {
    // Without a world the core is null, and calls on the resulting sequence do nothing.
    return engine::Sequence(Start(std::make_shared<detail::SequenceCore>()).Core());
}

// The call is the OnComplete of a core that only waits. Even 0 seconds does not run it here: it
// waits for a step of the system.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    auto core = std::make_shared<detail::WaitCore>();
    core->duration = seconds;
    core->ease = Ease::Linear;
    core->onComplete = std::move(fn);
    return Start(core);
}

Tween Tweens::DelayedCall(Component* owner, float seconds, std::function<void()> fn) {
    if (!owner || !owner->IsAlive()) {
        Log::Error("Tweens::DelayedCall: the owner component is missing (null or destroyed); no call scheduled");
        return Tween();
    }
    // Started without a callback, which is then bound to the owner. As the target as well, the
    // owner can be used to kill the call before it is due.
    Tween t = DelayedCall(seconds, nullptr);
    t.SetTarget(Ref<Object>(owner));
    t.OnComplete(owner, std::move(fn));
    return t;
}

int Tweens::Kill(Ref<Object> target, bool complete) {
    TweenSystem* s = System();
    return s && target ? s->Kill(target.Get(), complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenSystem* s = System();
    return s ? s->KillAll(complete) : 0;
}

bool Tweens::IsTweening(Ref<Object> target) {
    TweenSystem* s = System();
    return s && target && s->IsTweening(target.Get());
}

int Tweens::ActiveCount() {
    TweenSystem* s = System();
    return s ? s->ActiveCount() : 0;
}

// ---------------------------------------------------------------- system

namespace {
// A component also answers to its game object, so killing by game object reaches the tweens of its
// components. It does not work the other way round.
bool Matches(const TweenCore& c, const Object* target) {
    Object* t = c.target.Get();
    if (!c.hasTarget || !t) return false;
    if (t == target) return true;
    auto* comp = dynamic_cast<Component*>(t);
    return comp && static_cast<const Object*>(comp->gameObject()) == target;
}
} // namespace

TweenSystem::~TweenSystem() {
    // Handles may keep cores alive after the system: they must not reach back into it.
    for (auto& [target, cores] : claims_)
        for (TweenCore* c : cores) c->claimedIn = nullptr;
}

// claims_ holds raw pointers, so a core has to leave its list before it is gone.
TweenCore::~TweenCore() {
    if (claimedIn) claimedIn->Unclaim(*this);
}

// claimedFor serves only as a map key and is not read through, so it may be the address of an
// object that no longer exists. Empty lists are removed to keep claims_ from growing with past
// targets.
void TweenSystem::Unclaim(TweenCore& c) {
    c.claimedIn = nullptr;
    auto it = claims_.find(c.claimedFor);
    if (it == claims_.end()) return;
    auto& cores = it->second;
    cores.erase(std::remove(cores.begin(), cores.end(), &c), cores.end());
    if (cores.empty()) claims_.erase(it);
}

// The result tells the caller whether to go on: a failed Begin or Apply kills the tween, while a
// failed OnUpdate is only logged.
bool TweenSystem::Guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed: unknown exception");
    }
    return false;
}

// Only registers the core. Begin and Claim wait for Goto, which leaves the caller time to chain
// settings.
Tween TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    if (!core) return Tween();
    core->system = this;
    if (!std::isfinite(core->duration) || core->duration < 0) {
        Log::Warning("Tweens: a duration that is negative, infinite or not a number reads as 0");
        core->duration = 0;
    }
    tweens_.push_back(core);
    return Tween(core);
}

void TweenSystem::AfterUpdate() {
    World* w = World::Current();
    if (!w) return;
    Advance(w->Time().deltaTime, w->Time().unscaledDeltaTime);
}

void TweenSystem::Advance(float scaledDt, float unscaledDt) {
    // Negative and non-finite frame times read as 0, so a bad frame holds tweens still.
    scaledDt = std::max(0.0f, FiniteOr(scaledDt, 0.0f));
    unscaledDt = std::max(0.0f, FiniteOr(unscaledDt, 0.0f));
    // A callback may call Advance again. Only the outermost call may erase, because the outer loop
    // still indexes tweens_ up to its old count.
    bool outer = !updating_;
    updating_ = true;
    // Tweens started by callbacks during this step begin next frame.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index and copied pointer, since a callback may add tweens and move the vector's storage.
        std::shared_ptr<TweenCore> c = tweens_[i];
        if (c->parent || c->done) continue;
        if (c->TargetLost()) {
            KillCore(*c, false);
            continue;
        }
        if (!c->playing) continue;
        Goto(*c, c->position + (c->unscaled ? unscaledDt : scaledDt));
    }
    if (outer) {
        updating_ = false;
        std::erase_if(tweens_, [](const auto& c) { return c->done || c->parent; });
    }
}

// Takes an absolute time that includes the delay. forceEnd skips the wait and goes straight to the
// end state.
void TweenSystem::Goto(TweenCore& c, double position, bool forceEnd) {
    if (c.done) return;
    if (c.TargetLost()) {
        KillCore(c, false);
        return;
    }
    // Written this way round so that NaN also becomes 0.
    if (!(position >= 0)) position = 0;
    c.position = position;
    // Begin is held back as well, so start values are those found after the delay.
    if (!forceEnd && position + kTimeEpsilon < c.delay) return;
    if (!c.begun) {
        // Set before the calls below so that re-entry cannot begin the tween twice. Claim goes
        // before Begin: older tweens of the property have stopped by the time the start value is
        // read.
        c.begun = true;
        Claim(c);
        if (!Guarded("tween start", [&c] { c.Begin(); })) {
            KillCore(c, false);
            return;
        }
    }

    double local = std::max(0.0, position - c.delay);
    double length = c.duration;
    // A zero length finishes at once, even with endless loops, and keeps the division below away
    // from 0.
    bool finished = forceEnd || !(length > 0) || (c.loops >= 0 && local + kTimeEpsilon >= length * c.loops);
    int loop = 0;
    float frac = 1;
    if (finished) {
        // frac stays 1, the end of the last loop. A Yoyo tween with 2 loops ends in loop 1, which
        // runs backward, so it stops at its start value.
        loop = c.loops > 0 ? c.loops - 1 : 0;
        if (c.IsSequence()) loop = std::max(loop, static_cast<detail::SequenceCore&>(c).loop);
    } else {
        // With delay 1 and duration 2, position 3.5 gives local 2.5, index 1 and frac 0.25; in
        // Yoyo that loop runs backward, so raw is 0.75.
        double index = std::floor(local / length);
        frac = float(std::clamp((local - index * length) / length, 0.0, 1.0));
        // Capped because converting a double too large for int is undefined.
        loop = int(std::min(index, double(std::numeric_limits<int>::max() - 1)));
    }
    bool backward = c.loopType == LoopType::Yoyo && (loop % 2) == 1;
    float raw = backward ? 1.0f - frac : frac;
    // The ease is applied after the reversal, so the way back retraces the same curve.
    float eased = EvaluateEase(c.ease, raw);
    if (!Guarded("tween update", [&] { c.Apply(eased, raw, loop); })) {
        KillCore(c, false);
        return;
    }
    // The setter may have killed this tween; OnUpdate must not run then, nor OnComplete after an
    // OnUpdate that kills it.
    if (c.done) return;
    if (c.onUpdate) Guarded("tween OnUpdate", c.onUpdate);
    if (c.done) return;
    if (finished) Finish(c);
}

void TweenSystem::Finish(TweenCore& c) {
    // Set before the callback, so a Kill from inside it does nothing. `completed` lets RewindItems
    // tell this end from a kill.
    c.done = true;
    c.completed = true;
    if (!c.onComplete) return;
    // The copy also leaves onComplete in place for the next loop of an enclosing sequence.
    std::function<void()> fn = c.onComplete; // the callback may drop the tween's last owner
    if (!c.completeBound) {
        Guarded("tween OnComplete", fn);
        return;
    }
    Component* owner = c.completeOwner.Get();
    // A bound callback is dropped when its owner is gone.
    if (!owner) return;
    if (World* w = World::Current()) w->SafeCall(*owner, "tween OnComplete", fn);
    else Guarded("tween OnComplete", fn);
}

void TweenSystem::KillCore(TweenCore& c, bool complete) {
    if (c.done) return;
    // Completing writes the end value through the target, so it is skipped once the target is
    // lost.
    if (complete && !c.TargetLost()) {
        // An endless tween has no total, so it is forced to its end from its present position.
        // Goto normally sets `done` through Finish, which runs OnComplete.
        Goto(c, c.loops < 0 ? c.position : c.Total(), true);
        if (c.done) return;
    }
    // A plain kill leaves the value where it is and runs no OnComplete.
    c.done = true;
    c.KillChildren();
}

namespace {
// The component index of `part` when it names one axis of `whole` ("position.x" of "position"), else -1.
int AxisOf(const std::string& part, const std::string& whole) {
    if (part.size() != whole.size() + 2 || part.compare(0, whole.size(), whole) != 0 || part[whole.size()] != '.')
        return -1;
    char a = part.back();
    return a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : -1;
}
} // namespace

void TweenSystem::Claim(TweenCore& c) {
    // Without both a key and a target, a tween neither stops others nor is stopped by them.
    if (c.key.empty() || !c.hasTarget) return;
    Object* target = c.target.Get();
    if (!target) return;
    std::vector<TweenCore*>& cores = claims_[target];
    std::vector<TweenCore*> older;
    // Finished ones leave the list here; the rest are this target's (or a dead one's at the same address).
    std::erase_if(cores, [](TweenCore* o) {
        bool gone = o->done;
        if (gone) o->claimedIn = nullptr;
        return gone;
    });
    for (TweenCore* o : cores) {
        if (o == &c || !o->begun || o->done || !o->hasTarget || o->target.Get() != target) continue;
        // The older tween drives the same property or one axis of it, so the new one replaces it
        // outright.
        if (o->key == c.key || AxisOf(o->key, c.key) >= 0) {
            older.push_back(o);
        } else if (int axis = AxisOf(c.key, o->key); axis >= 0 && axis < o->Axes()) {
            // The new tween takes one axis of an older whole-vector tween, which keeps the others.
            // A position.y tween sets bit 1, giving 0b010; once x and z are taken as well, 0b111
            // equals (1 << 3) - 1 and the older one is killed.
            o->released |= 1u << axis;
            if (o->released == (1u << o->Axes()) - 1) older.push_back(o);
        }
    }
    if (!c.claimedIn) {
        cores.push_back(&c);
        c.claimedIn = this;
        // Remembered separately because SetTarget may later change the target, while the list
        // stays under this address.
        c.claimedFor = target;
    }
    for (TweenCore* o : older) KillCore(*o, false);
}

// Visits a core before its children, finished ones included, so callers test Active themselves.
void TweenSystem::ForEachCore(const std::function<void(TweenCore&)>& fn) const {
    std::function<void(TweenCore&)> visit = [&](TweenCore& c) {
        fn(c);
        c.ForEachChild(visit);
    };
    for (auto& t : tweens_)
        if (!t->parent) visit(*t);
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // Collected first, killed afterwards: completing runs callbacks, which may add to tweens_
    // during the walk.
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (auto& t : tweens_) {
        if (t->parent) continue;
        // A matching sequence counts as one hit and is not searched, because KillCore deals with
        // its children.
        if (t->Active() && Matches(*t, target)) hits.push_back(t);
        else if (t->Active()) {
            // Children of a sequence that stays.
            std::vector<TweenCore*> stack{t.get()};
            while (!stack.empty()) {
                TweenCore* s = stack.back();
                stack.pop_back();
                s->ForEachChild([&](TweenCore& ch) {
                    // Points at the child but shares ownership of the top-level core, which holds
                    // the child through its items.
                    if (ch.Active() && Matches(ch, target)) hits.push_back(std::shared_ptr<TweenCore>(t, &ch));
                    else stack.push_back(&ch);
                });
            }
        }
    }
    for (auto& h : hits) KillCore(*h, complete);
    return int(hits.size());
}

int TweenSystem::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (auto& t : tweens_)
        if (!t->parent && t->Active()) all.push_back(t);
    for (auto& t : all) KillCore(*t, complete);
    // During a step the list must keep its places; the running Advance clears it at its end.
    if (!updating_) std::erase_if(tweens_, [](const auto& c) { return c->done || c->parent; });
    return int(all.size());
}

bool TweenSystem::IsTweening(const Object* target) const {
    bool found = false;
    // Looks into sequences too, so a child waiting for its turn counts.
    ForEachCore([&](TweenCore& c) { found = found || (c.Active() && Matches(c, target)); });
    return found;
}

// A sequence counts as one, whatever it holds.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->parent && t->Active()) ++n;
    return n;
}

} // namespace engine
