#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

// Value tweens: a getter/setter pair driven from a start value (read at the tween's first
// update, after its delay) to an end value over a duration, advanced by the TweenSystem
// after Update. Handles are weak: every call on a finished or killed tween does nothing.
namespace engine {

enum class LoopType { Restart, Yoyo };

class TweenSystem;

namespace detail {

struct SequenceCore;

// The state of one tween. Owned by the TweenSystem (top level) or by its sequence.
struct TweenCore {
    virtual ~TweenCore();
    // Reads the start value(s); runs once, at the first update past the delay.
    virtual void Begin() {}
    // Writes the value for `eased` progress; `raw` is the un-eased progress within loop `loop`.
    virtual void Apply(float eased, float raw, int loop) = 0;
    // Back to the start of the first loop, keeping the start values (looping sequences).
    virtual void Rewind();
    virtual void KillChildren() {}
    virtual bool IsSequence() const { return false; }
    virtual void ForEachChild(const std::function<void(TweenCore&)>&) {}
    // Components of the tweened value that a one-axis tween can take (vectors), else 0.
    virtual int Axes() const { return 0; }

    TweenSystem* system = nullptr;
    float delay = 0;
    float duration = 0;
    int loops = 1; // < 0: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool relative = false;
    bool playing = true;
    Ref<Object> target;
    bool hasTarget = false; // a tween with a target dies with it
    std::string key;        // property id for the "last started wins" rule
    unsigned released = 0;  // components a newer one-axis tween took (bit per axis)
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    Ref<Component> completeOwner;
    bool completeBound = false;

    double position = 0; // seconds played, delay included
    bool begun = false;
    bool done = false;      // completed or killed
    bool completed = false; // reached its end on its own or by Complete()
    SequenceCore* parent = nullptr;
    TweenSystem* claimedIn = nullptr; // the system whose claim index lists it, under claimedFor
    const Object* claimedFor = nullptr;

    bool TargetLost() const { return hasTarget && !target; }
    bool Active() const { return !done && !TargetLost(); }
    // Delay plus every loop; infinite for endless loops.
    double Total() const;
};

template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static bool Finite(float v) { return std::isfinite(v); }
};
template <>
struct TweenTraits<glm::vec2> {
    static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
    static glm::vec2 Add(const glm::vec2& a, const glm::vec2& b) { return a + b; }
    static bool Finite(const glm::vec2& v) { return IsFinite(v); }
};
template <>
struct TweenTraits<glm::vec3> {
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
    static glm::vec3 Add(const glm::vec3& a, const glm::vec3& b) { return a + b; }
    static bool Finite(const glm::vec3& v) { return IsFinite(v); }
};
template <>
struct TweenTraits<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) { return SlerpUnclamped(a, b, t); }
    // Relative rotations turn the start in its own frame.
    static glm::quat Add(const glm::quat& a, const glm::quat& b) { return Normalize(a * b); }
    static bool Finite(const glm::quat& q) { return IsFinite(q); }
};
template <>
struct TweenTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static bool Finite(const Color& c) {
        return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
    }
};

// Which value type an end value tweens as (a double literal tweens a float).
template <class T> struct TweenValue { using type = T; };
template <> struct TweenValue<double> { using type = float; };
template <> struct TweenValue<int> { using type = float; };

template <class T>
struct ValueTween final : TweenCore {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endValue{};
    T start{};
    T end{};

    void Begin() override {
        start = getter();
        end = relative ? TweenTraits<T>::Add(start, endValue) : endValue;
    }
    void Apply(float eased, float, int) override {
        T v = eased >= 1.0f ? end : (eased <= 0.0f ? start : TweenTraits<T>::Lerp(start, end, eased));
        if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
            if (released) {
                // Leave the components a newer tween owns as they are.
                T now = getter();
                for (int i = 0; i < Axes(); ++i)
                    if (released & (1u << i)) v[i] = now[i];
            }
        }
        if (TweenTraits<T>::Finite(v)) setter(v);
    }
    int Axes() const override {
        if constexpr (std::is_same_v<T, glm::vec2>) return 2;
        else if constexpr (std::is_same_v<T, glm::vec3>) return 3;
        else return 0;
    }
};

// A tween that only waits (delayed calls).
struct WaitCore final : TweenCore {
    void Apply(float, float, int) override {}
};

} // namespace detail

// Handle to a running tween. Copies share the tween; calls on a dead tween do nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}

    // Ignored once the tween has started (its delay is over) or has been added to a sequence.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops < 0: forever (an endless tween added to a sequence plays once); 0 reads as 1.
    // Same limits as SetDelay.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on unscaled time (keeps going while the game is paused).
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value. Ignored once started.
    Tween& SetRelative(bool relative = true);
    // The property id: when a tween on a (target, id) starts (its delay over), the newer
    // wins over what it shares with older ones on that target. The same id kills the
    // older tween; a whole value ("position") kills older tweens of its components
    // ("position.x"); a component takes that component from an older whole-value tween,
    // which keeps the others (and is killed once every component is taken).
    Tween& SetId(std::string propertyKey);
    // What the tween dies with and what Tweens::Kill matches, plus its property id.
    Tween& SetTarget(Ref<Object> target, std::string propertyKey = {});
    // Runs once, when the last loop ends (or on Complete / Kill(true)).
    Tween& OnComplete(std::function<void()> fn);
    // Same, but dropped when `owner` is gone by then.
    Tween& OnComplete(Component* owner, std::function<void()> fn);
    // After every value write.
    Tween& OnUpdate(std::function<void()> fn);
    Tween& Pause();
    Tween& Play();

    // complete: jump to the end value and run the completion first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const;
    // Active and not paused (true during the delay too).
    bool IsPlaying() const;
    // Length of one loop, or of every loop plus the delay (infinite for endless loops).
    float Duration(bool includeLoopsAndDelay = false) const;
    // Seconds played, delay included.
    float Elapsed() const;
    Ref<Object> Target() const;
    std::string Id() const;

    std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

protected:
    std::weak_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks placed on one timeline. The sequence drives its children (they do
// not run on their own); killing it kills them. Build it before its first update.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::TweenCore>& core) : Tween(core) {}

    // At the current end of the timeline.
    Sequence& Append(Tween tween);
    // Advances the end of the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    // Starts together with the last appended or inserted tween.
    Sequence& Join(Tween tween);
    // At `time` seconds from the start of the timeline.
    Sequence& Insert(float time, Tween tween);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnComplete(Component* owner, std::function<void()> fn) { Tween::OnComplete(owner, std::move(fn)); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    // Sequences loop by restarting (Yoyo reads as Restart).
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return *this; }

private:
    detail::SequenceCore* Seq() const;
    Sequence& Place(double at, Tween tween, bool join);
};

// Front door of the tween engine (the current world's TweenSystem, added on first use).
struct Tweens {
    // Tweens getter() towards `end` over `duration` seconds, writing through setter.
    // Value types: float, glm::vec2, glm::vec3, glm::quat (slerp), Color. The target is what
    // the tween dies with; a missing target is an error and gives an inactive handle.
    template <class G, class S, class T>
    static Tween To(Ref<Object> target, G&& getter, S&& setter, const T& end, float duration);
    // A tween of a free value that dies with nothing.
    template <class G, class S, class T>
    static Tween To(G&& getter, S&& setter, const T& end, float duration);

    static engine::Sequence Sequence();
    // fn after `seconds`; with an owner the call dies with it.
    static Tween DelayedCall(float seconds, std::function<void()> fn);
    static Tween DelayedCall(Component* owner, float seconds, std::function<void()> fn);

    // Tweens whose target is `target` (or a component of it, for a game object). Returns how many.
    static int Kill(Ref<Object> target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Ref<Object> target);
    // Running top-level tweens and sequences.
    static int ActiveCount();

    // Hands a prepared tween to the current world's system (for custom tween kinds).
    static Tween Start(std::shared_ptr<detail::TweenCore> core);
    static TweenSystem* System(); // nullptr when no world is running

private:
    template <class V, class G, class S>
    static std::shared_ptr<detail::ValueTween<V>> Make(G&& getter, S&& setter, const V& end, float duration);
};

// Advances every top-level tween after Update (scaled or unscaled time per tween).
class TweenSystem final : public System {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    void AfterUpdate() override;
    // One step of the tweens by the given frame times (AfterUpdate uses the world's).
    void Advance(float scaledDt, float unscaledDt);

    Tween Add(std::shared_ptr<detail::TweenCore> core);
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    // ---- used by tween handles and sequences ----
    // Plays `core` to `position` seconds (delay included); forceEnd jumps to its final value.
    void Goto(detail::TweenCore& core, double position, bool forceEnd = false);
    void KillCore(detail::TweenCore& core, bool complete);
    // Runs a tween callback; an exception is logged, never passed on.
    static bool Guarded(const char* what, const std::function<void()>& fn);

private:
    void Claim(detail::TweenCore& core);
    void Finish(detail::TweenCore& core);
    void ForEachCore(const std::function<void(detail::TweenCore&)>& fn) const;
    friend struct detail::TweenCore;
    void Unclaim(detail::TweenCore& core);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    // Begun tweens with a target and a property id, by target: a start looks only at its target's.
    std::unordered_map<const Object*, std::vector<detail::TweenCore*>> claims_;
    bool updating_ = false;
};

// ---- templates ----

template <class V, class G, class S>
std::shared_ptr<detail::ValueTween<V>> Tweens::Make(G&& getter, S&& setter, const V& end, float duration) {
    static_assert(std::is_same_v<V, float> || std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                      std::is_same_v<V, glm::quat> || std::is_same_v<V, Color>,
                  "tweens animate float, vec2, vec3, quat or Color");
    auto core = std::make_shared<detail::ValueTween<V>>();
    core->getter = std::function<V()>(std::forward<G>(getter));
    core->setter = [set = std::function<void(V)>(std::forward<S>(setter))](const V& v) { set(v); };
    core->endValue = end;
    core->duration = duration;
    return core;
}

template <class G, class S, class T>
Tween Tweens::To(Ref<Object> target, G&& getter, S&& setter, const T& end, float duration) {
    using V = typename detail::TweenValue<T>::type;
    if (!target) {
        Log::Error("Tweens::To: the target is missing (null or destroyed); no tween started");
        return Tween();
    }
    auto core = Make<V>(std::forward<G>(getter), std::forward<S>(setter), V(end), duration);
    core->target = target;
    core->hasTarget = true;
    return Start(core);
}

template <class G, class S, class T>
Tween Tweens::To(G&& getter, S&& setter, const T& end, float duration) {
    using V = typename detail::TweenValue<T>::type;
    return Start(Make<V>(std::forward<G>(getter), std::forward<S>(setter), V(end), duration));
}

} // namespace engine
