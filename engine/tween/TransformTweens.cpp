/*
 * Builds tweens that move, turn, scale or shake a transform. Most functions pass a getter, a
 * setter and an end value through On to Tweens::To; shakes fill in a ShakeCore and start it
 * directly. The lambdas and ShakeCore hold the raw transform pointer and rely on the tween's
 * target reference: TweenSystem::Goto kills a core whose target is lost before calling into it.
 * The property key set on each tween decides which running tweens it replaces when it begins.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

// Has to run before anything reads through t. Callers answer false with an empty Tween, on which
// chained setters do nothing.
bool Check(const Transform* t, const char* what) {
    if (t && t->IsAlive()) return true;
    Log::Error(std::string(what) + ": the transform is missing (null or destroyed); no tween started");
    return false;
}

Vector3 Snap(Vector3 v, bool snapping) { return snapping ? glm::round(v) : v; }
// std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
float Snap(float v, bool snapping) { return snapping ? std::round(v) : v; }

// V is deduced from the end value, so that argument decides what is interpolated: a float, a
// Vector3 or a Quaternion. The key must be in place before the tween begins, because Claim reads
// it then.
template <class V, class G, class S>
Tween On(Transform* t, const char* key, G getter, S setter, const V& to, float duration) {
    return Tweens::To(Ref<Object>(t), std::move(getter), std::move(setter), to, duration).SetId(key);
}

Tween MoveAxis(Transform* t, int axis, bool local, float to, float duration, bool snapping, const char* what) {
    if (!Check(t, what)) return Tween();
    static const char* const worldKeys[] = {"position.x", "position.y", "position.z"};
    return On(
        t, worldKeys[axis],
        [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
        [t, axis, local, snapping](float v) {
            // The vector is read afresh at each step and one component replaced, so a DOMoveX and
            // a DOMoveY can run together without undoing each other.
            Vector3 p = local ? t->localPosition() : t->position();
            p[axis] = Snap(v, snapping);
            local ? t->SetLocalPosition(p) : t->SetPosition(p);
        },
        to, duration);
}

Tween ScaleAxis(Transform* t, int axis, float to, float duration, const char* what) {
    if (!Check(t, what)) return Tween();
    static const char* const keys[] = {"scale.x", "scale.y", "scale.z"};
    return On(
        t, keys[axis], [t, axis] { return t->localScale()[axis]; },
        [t, axis](float v) {
            // Same read and replace as in MoveAxis, to keep what other tweens wrote to the other
            // two axes.
            Vector3 s = t->localScale();
            s[axis] = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

Tween Rotate(Transform* t, const Vector3& to, float duration, RotateMode mode, bool local, const char* what) {
    if (!Check(t, what)) return Tween();
    // Interpolates the three angles as plain numbers, so whole turns in the end value count.
    if (mode == RotateMode::FastBeyond360)
        return On(
            t, "rotation", [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
            [t, local](const Vector3& e) { local ? t->SetLocalEulerAngles(e) : t->SetEulerAngles(e); }, to,
            duration);
    // Interpolates orientations. Euler(to) drops whole turns: y = 720 is the same orientation as y
    // = 0, so no spin shows.
    return On(
        t, "rotation", [t, local] { return local ? t->localRotation() : t->rotation(); },
        [t, local](const Quaternion& q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); }, Euler(to), duration);
}

// Offsets around the start value, drawn when the shake begins and played segment by segment.
struct ShakeCore final : detail::TweenCore {
    Transform* transform = nullptr;
    bool rotation = false;
    Vector3 strength{1.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
    RandomSource rng;
    Vector3 startPosition{0.0f};
    Quaternion startRotation{1, 0, 0, 0};
    // Corner points of the path, one more than there are segments. The first and last stay zero,
    // so the path leaves from the start value and returns to it.
    std::vector<Vector3> points;

    // Turns v by a random angle of at most `randomness` degrees about an axis at right angles to
    // it. With such an axis the angle drawn is exactly the angle between v and the result, and the
    // length is kept.
    Vector3 Turn(const Vector3& v) {
        Vector3 axis = Normalize(glm::cross(v, rng.OnUnitSphere()));
        // A random direction that lies along v gives a zero cross product and no axis. The x axis
        // then stands in, or y when v itself runs mostly along x: (1, 0, 0) crossed with (0, 1, 0)
        // gives (0, 0, 1).
        if (axis == Vector3(0.0f)) axis = Normalize(glm::cross(v, std::abs(v.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0)));
        // Qualified because the Rotate helper for transforms above hides the math function of that
        // name.
        return engine::Rotate(AngleAxis(rng.Range(-randomness, randomness), axis), v);
    }

    // Runs once, when the tween begins, so a delay is over before the start value is read. Rewind
    // keeps `begun`, so a shake repeated by a looping sequence replays the same points about the
    // same start.
    void Begin() override {
        startPosition = transform->localPosition();
        startRotation = transform->localRotation();
        // At least two segments, or no point would lie off the start. 0.5 s at vibrato 10 gives 5
        // segments; with fadeOut, points 1 to 4 have amplitudes 0.8, 0.6, 0.4 and 0.2.
        int segments = std::max(2, int(std::ceil(double(duration) * vibrato)));
        points.assign(size_t(segments) + 1, Vector3(0.0f));
        Vector3 dir = rng.OnUnitSphere();
        for (int i = 1; i < segments; ++i) {
            // The first direction is wholly random; later ones start from straight back and stray
            // from there.
            if (i > 1) dir = Turn(-dir);
            float amplitude = fadeOut ? 1.0f - float(i) / float(segments) : 1.0f;
            // The product is taken per component, so a strength of (1, 0, 0) shakes along x alone.
            points[size_t(i)] = dir * strength * amplitude;
        }
    }

    void Apply(float eased, float, int) override {
        Vector3 offset(0.0f);
        // An ease that overshoots can leave this range midway; those steps show the start value.
        if (eased > 0.0f && eased < 1.0f && points.size() >= 2) {
            float x = eased * float(points.size() - 1);
            // With 6 points, eased 0.5 gives x = 2.5, halfway between points 2 and 3. The cap
            // matters when rounding lifts x to 5 just before the end: i + 1 would then pass the
            // last point.
            size_t i = std::min(size_t(x), points.size() - 2);
            offset = points[i] + (points[i + 1] - points[i]) * (x - float(i));
        }
        // Exactly the start at both ends: no drift left behind by the shake.
        if (rotation) {
            // Multiplied on the right, the offset turns about the axes of the start orientation.
            transform->SetLocalRotation(offset == Vector3(0.0f) ? startRotation : startRotation * Euler(offset));
        } else {
            // The start itself is not snapped: a shake from x = 0.3 ends at 0.3, not at 0.
            transform->SetLocalPosition(offset == Vector3(0.0f) ? startPosition
                                                                : Snap(startPosition + offset, snapping));
        }
    }
};

Tween Shake(Transform* t, bool rotation, float duration, const Vector3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut, const char* what) {
    if (!Check(t, what)) return Tween();
    if (!IsFinite(strength)) {
        Log::Error(std::string(what) + ": the strength is not a finite number; no tween started");
        return Tween();
    }
    auto core = std::make_shared<ShakeCore>();
    core->transform = t;
    core->rotation = rotation;
    core->strength = strength;
    core->vibrato = std::max(1, vibrato);
    // The finite test comes first because std::clamp passes NaN through. Infinity also reads as
    // 90, not 180.
    core->randomness = std::clamp(std::isfinite(randomness) ? randomness : 90.0f, 0.0f, 180.0f);
    core->snapping = snapping;
    core->fadeOut = fadeOut;
    core->rng = Random::NewSource();
    core->duration = duration;
    core->ease = Ease::Linear;
    core->target = Ref<Object>(t);
    core->hasTarget = true;
    // These are whole-property keys, so a shake that begins stops a DOMove or DORotate running on
    // the same transform.
    core->key = rotation ? "rotation" : "position";
    return Tweens::Start(core);
}

} // namespace

Tween DOMove(Transform* t, const Vector3& to, float duration, bool snapping) {
    if (!Check(t, "DOMove")) return Tween();
    return On(
        t, "position", [t] { return t->position(); },
        [t, snapping](const Vector3& p) { t->SetPosition(Snap(p, snapping)); }, to, duration);
}
Tween DOMoveX(Transform* t, float to, float d, bool s) { return MoveAxis(t, 0, false, to, d, s, "DOMoveX"); }
Tween DOMoveY(Transform* t, float to, float d, bool s) { return MoveAxis(t, 1, false, to, d, s, "DOMoveY"); }
Tween DOMoveZ(Transform* t, float to, float d, bool s) { return MoveAxis(t, 2, false, to, d, s, "DOMoveZ"); }

Tween DOLocalMove(Transform* t, const Vector3& to, float duration, bool snapping) {
    if (!Check(t, "DOLocalMove")) return Tween();
    return On(
        t, "position", [t] { return t->localPosition(); },
        [t, snapping](const Vector3& p) { t->SetLocalPosition(Snap(p, snapping)); }, to, duration);
}
Tween DOLocalMoveX(Transform* t, float to, float d, bool s) { return MoveAxis(t, 0, true, to, d, s, "DOLocalMoveX"); }
Tween DOLocalMoveY(Transform* t, float to, float d, bool s) { return MoveAxis(t, 1, true, to, d, s, "DOLocalMoveY"); }
Tween DOLocalMoveZ(Transform* t, float to, float d, bool s) { return MoveAxis(t, 2, true, to, d, s, "DOLocalMoveZ"); }

Tween DORotate(Transform* t, const Vector3& to, float duration, RotateMode mode) {
    return Rotate(t, to, duration, mode, false, "DORotate");
}
Tween DOLocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode) {
    return Rotate(t, to, duration, mode, true, "DOLocalRotate");
}

Tween DORotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    if (!Check(t, "DORotateQuaternion")) return Tween();
    // Normalised so that a scaled quaternion still gives a pure rotation as the end value.
    return On(
        t, "rotation", [t] { return t->rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); },
        Normalize(to), duration);
}

Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    if (!Check(t, "DOLocalRotateQuaternion")) return Tween();
    return On(
        t, "rotation", [t] { return t->localRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); },
        Normalize(to), duration);
}

Tween DOLookAt(Transform* t, const Vector3& worldPoint, float duration, const Vector3& up) {
    // Has to come before t->position() is read for the direction; DORotateQuaternion's own check
    // would be too late.
    if (!Check(t, "DOLookAt")) return Tween();
    return DORotateQuaternion(t, LookRotation(worldPoint - t->position(), up), duration);
}

Tween DOScale(Transform* t, float to, float duration) {
    if (!Check(t, "DOScale")) return Tween();
    return DOScale(t, Vector3(to), duration);
}

Tween DOScale(Transform* t, const Vector3& to, float duration) {
    if (!Check(t, "DOScale")) return Tween();
    return On(
        t, "scale", [t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, to, duration);
}
Tween DOScaleX(Transform* t, float to, float d) { return ScaleAxis(t, 0, to, d, "DOScaleX"); }
Tween DOScaleY(Transform* t, float to, float d) { return ScaleAxis(t, 1, to, d, "DOScaleY"); }
Tween DOScaleZ(Transform* t, float to, float d) { return ScaleAxis(t, 2, to, d, "DOScaleZ"); }

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return Shake(t, false, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut, "DOShakePosition");
}
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return Shake(t, false, duration, strength, vibrato, randomness, snapping, fadeOut, "DOShakePosition");
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Passes false for snapping, which Apply reads for positions only.
    return Shake(t, true, duration, Vector3(strength), vibrato, randomness, false, fadeOut, "DOShakeRotation");
}
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, true, duration, strength, vibrato, randomness, false, fadeOut, "DOShakeRotation");
}

} // namespace engine
