/*
 * Implements the scalar, vector, rotation, colour and timer-text helpers as free functions that
 * keep no state; the springs keep their velocity in the caller's variable. Public functions take
 * and return floats, but the delicate steps run in double and are narrowed at the end. Guards come
 * first: bad input takes an early return, so later divisions and square roots see usable values.
 * Many comparisons are written negated, as in !(x > limit), so that NaN also lands in the guarded
 * branch. Rotations pass through UnitQuat or UnitDir on the way in and ToFloat on the way out.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;
// Below this length a vector has no usable direction.
constexpr double kMinLength = 1e-5;
// Keeps omega = 2 / smoothTime in SpringStep finite, at 20000 or less.
constexpr float kMinSmoothTime = 0.0001f;

// The constructor takes w first, then x, y, z.
const Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Converting an out-of-range double to int is undefined behaviour, so the limits are tested before
// the cast. Both limits are exact in double. 3e9 gives 2147483647, and the infinities land on the
// matching limit.
int SaturateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(d);
}

// Unit quaternion in double precision; false when q has no usable rotation.
bool UnitQuat(const Quaternion& q, glm::dquat& out) {
    if (!IsFinite(q)) return false;
    glm::dquat d(q.w, q.x, q.y, q.z);
    double len = std::sqrt(d.w * d.w + d.x * d.x + d.y * d.y + d.z * d.z);
    // Only a practically zero quaternion is refused; any other length is scaled to one. On false,
    // out is left untouched, so callers must supply their own fallback.
    if (!(len > 1e-12)) return false;
    out = glm::dquat(d.w / len, d.x / len, d.y / len, d.z / len);
    return true;
}

// Narrowing to float disturbs the unit length slightly, so the result is normalised again. This
// also lets callers pass an unnormalised quaternion, as FromToRotation does.
Quaternion ToFloat(const glm::dquat& q) {
    return Normalize(Quaternion(float(q.w), float(q.x), float(q.y), float(q.z)));
}

// Unit vector in double precision; false for a (near) zero or non-finite vector.
bool UnitDir(const Vector3& v, glm::dvec3& out) {
    if (!IsFinite(v)) return false;
    glm::dvec3 d(v);
    double len = glm::length(d);
    if (!(len > kMinLength) || !std::isfinite(len)) return false;
    out = d / len;
    return true;
}

// Degrees wrapped into [0, 360), with float noise around zero read as zero.
float WrapDegrees(double deg) {
    if (std::fabs(deg) < 1e-4) return 0.0f;
    // fmod keeps the sign of its input, so -450 becomes -90 and then 270.
    deg = std::fmod(deg, 360.0);
    if (deg < 0) deg += 360.0;
    float f = float(deg);
    // A double just below 360, such as 359.99999, rounds up to 360.0f, which would fall outside
    // the half-open range.
    return f >= 360.0f ? 0.0f : f;
}

bool FiniteD(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The shared spring step (double precision so a huge deltaTime cannot overflow into NaN).
// Returns false when the caller should snap to the target.
template <class V>
bool SpringStep(V current, V target, V& velocity, double smoothTime, double maxSpeed, double dt,
                V& output) {
    double omega = 2.0 / smoothTime;
    double x = omega * dt;
    double decay = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    V originalTarget = target;
    V change = current - target;
    // Limiting the distance the spring feels limits its speed. An infinite maxSpeed makes this
    // infinite and the limit has no effect.
    double maxChange = maxSpeed * smoothTime;
    if constexpr (std::is_same_v<V, double>) {
        change = std::clamp(change, -maxChange, maxChange);
    } else {
        double len = glm::length(change);
        // The strict test also avoids 0/0 when maxSpeed is 0 and current already equals target.
        if (len > maxChange) change *= maxChange / len;
    }
    // From here target is the limited goal, which may lie short of the real one; originalTarget is
    // kept for the overshoot test.
    target = current - change;
    V temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    // Going from 0 to 10 at rest with the numbers above: change is -10, temp is -4, velocity
    // becomes about 10.7 and output is 10 - 14 * 0.670, about 0.62.
    output = target + (change + temp) * decay;

    // A large step can carry the spring past the target; stop on it instead.
    bool passed;
    if constexpr (std::is_same_v<V, double>)
        passed = (originalTarget - current > 0.0) == (output > originalTarget);
    else
        passed = glm::dot(originalTarget - current, output - originalTarget) > 0.0;
    // Velocity must be cleared together with the position, or the next step would carry on past
    // the target.
    if (passed) {
        output = originalTarget;
        velocity = V(0.0);
    }
    if constexpr (std::is_same_v<V, double>)
        return std::isfinite(output) && std::isfinite(velocity);
    else
        return FiniteD(output) && FiniteD(velocity);
}

// Guards shared by the scalar and vector springs. Returns true when the step should run.
bool SpringInputs(float& smoothTime, float& maxSpeed, float deltaTime) {
    // Rejects the step before smoothTime and maxSpeed are touched. Otherwise both are corrected in
    // place through the references, and SpringStep relies on those corrected values.
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0f) return false;
    // The negated test also catches NaN, which becomes the minimum.
    if (!(smoothTime >= kMinSmoothTime)) smoothTime = kMinSmoothTime;
    if (std::isnan(maxSpeed)) maxSpeed = Infinity;
    maxSpeed = std::max(0.0f, maxSpeed);
    return true;
}

template <class V>
V ClampMagnitudeImpl(const V& v, float maxLength) {
    if (std::isnan(maxLength)) return v;
    double max = std::max(0.0, double(maxLength));
    double len = 0.0;
    // Summing squares in double keeps large float components, such as 1e30, from overflowing to
    // infinity.
    for (int i = 0; i < V::length(); ++i) len += double(v[i]) * double(v[i]);
    len = std::sqrt(len);
    // Short vectors come back bit for bit. For (3, 4) with maxLength 2, the length is 5 and the
    // scale 0.4, giving (1.2, 1.6).
    if (!(len > max)) return v;
    // An infinite component has no usable scale: max / len would be 0, and 0 times infinity is
    // NaN.
    if (!std::isfinite(len)) return V(0.0f);
    return v * float(max / len);
}

template <class V>
V NormalizeImpl(const V& v) {
    double len = 0.0;
    for (int i = 0; i < V::length(); ++i) len += double(v[i]) * double(v[i]);
    len = std::sqrt(len);
    if (!(len > kMinLength) || !std::isfinite(len)) return V(0.0f);
    V out;
    for (int i = 0; i < V::length(); ++i) out[i] = float(double(v[i]) / len);
    return out;
}

} // namespace

// ---- Scalars ---------------------------------------------------------------------------

float Clamp(float value, float min, float max) {
    if (max < min) std::swap(min, max);
    // Written as a negation so that NaN fails the comparison and returns min; Clamp01 inherits
    // this, which makes a NaN t act as 0 in the clamped interpolations.
    if (!(value >= min)) return min;
    return value > max ? max : value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Descending ranges work too, since both differences change sign: a = 10, b = 0, value = 2.5 gives
// -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at both ends. At t = 0.25 it gives 0.15625, so going from
    // 0 to 10 yields 1.5625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// A non-finite current jumps straight to target, since no step could bring it back. A negative
// maxDelta steps away from target: 0 towards 10 by -2 gives -2.
float MoveTowards(float current, float target, float maxDelta) {
    if (!std::isfinite(target) || std::isnan(maxDelta)) return current;
    if (!std::isfinite(current)) return target;
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, the caller's own target value is returned. Otherwise the result continues from
    // current without wrapping: 355 towards 10 by 10 gives 365.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// From 350 to 10, Repeat turns -340 into 20; from 10 to 350 it yields 340, which becomes -20.
// Exactly half a turn stays +180.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Done before any early return, so that the caller's stored velocity is finite even when no
    // step runs.
    if (!std::isfinite(currentVelocity)) currentVelocity = 0.0f;
    if (!std::isfinite(target) || !SpringInputs(smoothTime, maxSpeed, deltaTime)) return current;
    // An infinite smoothTime means the spring never moves, so a finite current is held at rest.
    if (!std::isfinite(current) || !std::isfinite(smoothTime)) {
        currentVelocity = 0.0f;
        return std::isfinite(current) ? current : target;
    }
    double velocity = currentVelocity;
    double output = 0.0;
    if (!SpringStep<double>(current, target, velocity, smoothTime, maxSpeed, deltaTime, output)) {
        currentVelocity = 0.0f;
        return target;
    }
    currentVelocity = float(velocity);
    return float(output);
}

// In this five-argument form the last number is deltaTime, not maxSpeed.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Moves the target to the equivalent angle nearest current: from 350 to 10 the spring aims at
    // 370, and the result is not wrapped. Non-finite values skip this because DeltaAngle would
    // read them as 0 and hide a bad target from the guards in SmoothDamp.
    if (std::isfinite(target) && std::isfinite(current)) target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float Repeat(float t, float length) {
    if (!std::isfinite(t) || !std::isfinite(length) || !(length > 0.0f)) return 0.0f;
    double len = length;
    // floor rather than truncation makes negative values wrap upwards: -30 with length 360 gives
    // -30 + 360 = 330.
    double r = double(t) - std::floor(double(t) / len) * len;
    float f = float(r);
    // A tiny negative t lands just below length in double and can round up to length in float, so
    // it is folded to 0.
    if (f < 0.0f || f >= length) return 0.0f;
    return f;
}

float PingPong(float t, float length) {
    if (!std::isfinite(length) || !(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 is on the way back: 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

bool Approximately(float a, float b) {
    // Needed for equal infinities, whose difference is NaN and would fail the test below.
    if (a == b) return true;
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

float Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }

float RoundHalfToEven(float f) {
    if (!std::isfinite(f)) return f;
    float r = std::floor(f);
    float diff = f - r;
    // floor leaves diff in [0, 1) for negatives as well: -2.5 has r = -3 and diff 0.5, and since
    // -3 is odd it moves up to -2, while 2.5 stays at 2.
    if (diff > 0.5f || (diff == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
    return r;
}

int RoundToInt(float f) { return SaturateToInt(RoundHalfToEven(f)); }
int FloorToInt(float f) { return SaturateToInt(std::floor(double(f))); }
int CeilToInt(float f) { return SaturateToInt(std::ceil(double(f))); }

bool IsFinite(float f) { return std::isfinite(f); }
bool IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool IsFinite(const Vector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }
bool IsFinite(const Matrix4x4& m) { return IsFinite(m[0]) && IsFinite(m[1]) && IsFinite(m[2]) && IsFinite(m[3]); }

// ---- Vectors ---------------------------------------------------------------------------

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    if (!IsFinite(target) || std::isnan(maxDistanceDelta)) return current;
    if (!IsFinite(current)) return target;
    glm::dvec2 diff = glm::dvec2(target) - glm::dvec2(current);
    double dist = glm::length(diff);
    // The zero test matters when maxDistanceDelta is negative: coinciding points would otherwise
    // reach the division by dist.
    if (dist <= double(maxDistanceDelta) || dist == 0.0) return target;
    return Vector2(glm::dvec2(current) + diff * (double(maxDistanceDelta) / dist));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    if (!IsFinite(target) || std::isnan(maxDistanceDelta)) return current;
    if (!IsFinite(current)) return target;
    glm::dvec3 diff = glm::dvec3(target) - glm::dvec3(current);
    double dist = glm::length(diff);
    if (dist <= double(maxDistanceDelta) || dist == 0.0) return target;
    return Vector3(glm::dvec3(current) + diff * (double(maxDistanceDelta) / dist));
}

// Runs one spring on the whole vector, so the speed limit shortens the offset without changing its
// direction. The guards come in the same order as in the scalar version.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    if (!IsFinite(currentVelocity)) currentVelocity = Vector3(0.0f);
    if (!IsFinite(target) || !SpringInputs(smoothTime, maxSpeed, deltaTime)) return current;
    if (!IsFinite(current) || !std::isfinite(smoothTime)) {
        currentVelocity = Vector3(0.0f);
        return IsFinite(current) ? current : target;
    }
    glm::dvec3 velocity(currentVelocity);
    glm::dvec3 output(0.0);
    if (!SpringStep<glm::dvec3>(glm::dvec3(current), glm::dvec3(target), velocity, smoothTime, maxSpeed,
                                deltaTime, output)) {
        currentVelocity = Vector3(0.0f);
        return target;
    }
    currentVelocity = Vector3(velocity);
    return Vector3(output);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

Vector2 ClampMagnitude(const Vector2& v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector3 ClampMagnitude(const Vector3& v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

float Distance(const Vector2& a, const Vector2& b) { return float(glm::length(glm::dvec2(a) - glm::dvec2(b))); }
float Distance(const Vector3& a, const Vector3& b) { return float(glm::length(glm::dvec3(a) - glm::dvec3(b))); }

Vector2 Normalize(const Vector2& v) { return NormalizeImpl(v); }
Vector3 Normalize(const Vector3& v) { return NormalizeImpl(v); }

float Angle(const Vector3& from, const Vector3& to) {
    if (!IsFinite(from) || !IsFinite(to)) return 0.0f;
    glm::dvec3 a(from), b(to);
    // The limit is on the product of the two lengths, so neither vector needs to be unit length;
    // atan2 below depends only on the ratio of its arguments, where that product cancels.
    if (std::sqrt(glm::dot(a, a) * glm::dot(b, b)) < 1e-15) return 0.0f;
    // atan2 keeps small angles precise where acos of the dot would not.
    return float(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2DegD);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    if (!IsFinite(axis)) return angle;
    double side = glm::dot(glm::dvec3(axis), glm::cross(glm::dvec3(from), glm::dvec3(to)));
    // From +Z to +X the cross product is +Y, so axis +Y gives +90 and -Y gives -90. A side of
    // exactly zero, as with parallel vectors or a zero axis, keeps the positive angle.
    return side < 0.0 ? -angle : angle;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    if (!IsFinite(planeNormal)) return v;
    glm::dvec3 n(planeNormal), d(v);
    double sq = glm::dot(n, n);
    if (sq < 1e-20) return v;
    // Dividing by the squared length lets the normal have any length: v = (3, 5, 0) with normal
    // (0, 2, 0) removes 2 * 10 / 4 = 5 from y and leaves (3, 0, 0).
    return Vector3(d - n * (glm::dot(d, n) / sq));
}

// Complement of ProjectOnPlane: the two results add up to v, also for a zero normal.
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    if (!IsFinite(onNormal)) return Vector3(0.0f);
    glm::dvec3 n(onNormal), d(v);
    double sq = glm::dot(n, n);
    if (sq < 1e-20) return Vector3(0.0f);
    return Vector3(n * (glm::dot(d, n) / sq));
}

// ---- Rotations -------------------------------------------------------------------------

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    if (!std::isfinite(xDegrees) || !std::isfinite(yDegrees) || !std::isfinite(zDegrees)) return kIdentity;
    // Whole turns are removed before halving. That may flip the quaternion's sign, but q and -q
    // are the same rotation.
    auto half = [](float deg) { return std::fmod(double(deg), 360.0) * kDeg2RadD * 0.5; };
    double hx = half(xDegrees), hy = half(yDegrees), hz = half(zDegrees);
    glm::dquat qx(std::cos(hx), std::sin(hx), 0.0, 0.0);
    glm::dquat qy(std::cos(hy), 0.0, std::sin(hy), 0.0);
    glm::dquat qz(std::cos(hz), 0.0, 0.0, std::sin(hz));
    // The rightmost factor acts first, so this order must match the matrix entries read in
    // EulerAngles.
    return ToFloat(qy * qx * qz);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& q) {
    glm::dquat u;
    if (!UnitQuat(q, u)) return Vector3(0.0f);
    const double w = u.w, x = u.x, y = u.y, z = u.z;
    // Entries of R = Ry * Rx * Rz (row, column).
    double m00 = 1 - 2 * (y * y + z * z);
    double m02 = 2 * (x * z + w * y);
    double m10 = 2 * (x * y + w * z);
    double m11 = 1 - 2 * (x * x + z * z);
    double m12 = 2 * (y * z - w * x);
    double m20 = 2 * (x * z - w * y);
    double m22 = 1 - 2 * (x * x + y * y);

    // m02 and m22 are sin(y) and cos(y) times cos(x), so their hypotenuse is |cos(x)|. Being
    // non-negative, it confines pitch to -90..90 before wrapping.
    double cosX = std::hypot(m02, m22);
    double ax = std::atan2(-m12, cosX);
    double ay, az;
    // Near +-90 pitch, yaw and roll turn about the same axis; give it all to yaw.
    if (cosX > 2e-4) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight down, only y - z can be recovered: Euler(90, 50, 20) reads back as
        // about (90, 30, 0), the same orientation.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax * kRad2DegD), WrapDegrees(ay * kRad2DegD), WrapDegrees(az * kRad2DegD)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    glm::dvec3 a;
    if (!std::isfinite(degrees) || !UnitDir(axis, a)) return kIdentity;
    double h = std::fmod(double(degrees), 360.0) * kDeg2RadD * 0.5;
    double s = std::sin(h);
    return ToFloat(glm::dquat(std::cos(h), a.x * s, a.y * s, a.z * s));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    glm::dvec3 a, b;
    if (!UnitDir(from, a) || !UnitDir(to, b)) return kIdentity;
    double d = glm::dot(a, b);
    // Near opposite directions both 1 + d and the cross product used below vanish, leaving no
    // axis, so one is chosen here.
    if (d < -1.0 + 1e-9) {
        // Opposite directions: half a turn about the axis closest to up, so upright stays upright.
        glm::dvec3 axis = glm::dvec3(0, 1, 0) - a * a.y;
        // A vertical direction leaves nothing of up once projected, so +X supplies the axis.
        if (glm::length(axis) < 1e-6) axis = glm::dvec3(1, 0, 0) - a * a.x;
        axis = glm::normalize(axis);
        return ToFloat(glm::dquat(0.0, axis.x, axis.y, axis.z));
    }
    glm::dvec3 c = glm::cross(a, b);
    // The unnormalised pair (1 + cos, sin * axis) points along the half-angle quaternion, and
    // ToFloat scales it to unit length. For a right angle, (1, axis) becomes 0.7071 * (1, axis).
    return ToFloat(glm::dquat(1.0 + d, c.x, c.y, c.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    glm::dvec3 f;
    if (!UnitDir(forward, f)) return kIdentity;
    glm::dvec3 u = IsFinite(up) ? glm::dvec3(up) : glm::dvec3(0.0);
    double upLen = glm::length(u);
    glm::dvec3 r = glm::cross(u, f);
    double rLen = glm::length(r);
    // rLen / upLen is the sine of the angle between up and forward, so the parallel test does not
    // depend on the length of up.
    if (!(upLen > kMinLength) || !(rLen > 1e-6 * upLen)) return FromToRotation(Vector3(0, 0, 1), forward);
    r /= rLen;
    // The given up need not be perpendicular to forward; this rebuilt one is, making the three
    // columns orthonormal as quat_cast requires.
    glm::dvec3 trueUp = glm::cross(f, r);
    return ToFloat(glm::quat_cast(glm::dmat3(r, trueUp, f)));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    glm::dquat qa, qb;
    if (!UnitQuat(a, qa)) qa = glm::dquat(1, 0, 0, 0);
    if (!UnitQuat(b, qb)) qb = glm::dquat(1, 0, 0, 0);
    if (!std::isfinite(t)) return ToFloat(qa);
    double d = glm::dot(qa, qb);
    // Both signs describe the same rotation; flipping one selects the shorter arc.
    if (d < 0.0) {
        qb = -qb;
        d = -d;
    }
    double s0, s1;
    if (d > 0.9999) {
        // Nearly the same rotation: the arc is flat enough for a normalised lerp.
        s0 = 1.0 - t;
        s1 = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double sinTheta = std::sin(theta);
        // sinTheta is well above zero here because nearly equal inputs took the other branch. For
        // rotations 90 degrees apart theta is 45 degrees, and t = 0.5 gives both weights about
        // 0.541.
        s0 = std::sin((1.0 - t) * theta) / sinTheta;
        s1 = std::sin(t * theta) / sinTheta;
    }
    glm::dquat r(qa.w * s0 + qb.w * s1, qa.x * s0 + qb.x * s1, qa.y * s0 + qb.y * s1, qa.z * s0 + qb.z * s1);
    double len = std::sqrt(glm::dot(r, r));
    if (!(len > 1e-12) || !std::isfinite(len)) return ToFloat(qa);
    return ToFloat(glm::dquat(r.w / len, r.x / len, r.y / len, r.z / len));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
    glm::dquat qa, qb;
    if (!UnitQuat(a, qa)) qa = glm::dquat(1, 0, 0, 0);
    if (!UnitQuat(b, qb)) qb = glm::dquat(1, 0, 0, 0);
    glm::dquat rel = glm::conjugate(qa) * qb;
    double s = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    // The absolute value of w picks the shorter way round, keeping the result within 180 degrees
    // whichever signs the inputs have.
    return float(2.0 * std::atan2(s, std::fabs(rel.w)) * kRad2DegD);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Leaving early at a zero angle also protects the division below.
    if (angle == 0.0f || (std::isinf(maxDegreesDelta) && maxDegreesDelta > 0)) return Normalize(to);
    if (std::isnan(maxDegreesDelta)) return Normalize(from);
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t,
    // which turns away from the goal.
    float t = std::min(1.0f, maxDegreesDelta / angle);
    return SlerpUnclamped(from, to, t);
}

// The conjugate equals the inverse only at unit length, hence the normalisation first.
Quaternion Inverse(const Quaternion& q) { return glm::conjugate(Normalize(q)); }

Quaternion Normalize(const Quaternion& q) {
    if (!IsFinite(q)) return kIdentity;
    double len = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (!(len > 1e-12)) return kIdentity;
    return Quaternion(float(q.w / len), float(q.x / len), float(q.y / len), float(q.z / len));
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return Normalize(q) * v; }

// ---- Colour ----------------------------------------------------------------------------

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // Only t is clamped; channels outside 0..1 are blended as they are.
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// ---- Text ------------------------------------------------------------------------------

std::string FormatTimer(float seconds) {
    if (!std::isfinite(seconds) || !(seconds >= 0.0f)) return "00:00";
    // Capped so that the integer conversion stays defined for absurd inputs.
    long long total = (long long)std::min(std::floor(double(seconds)), 1e15);
    char buf[32];
    // Seconds are truncated, not rounded: 75.9 prints 01:15, and 6000 prints 100:00. The cap above
    // keeps the text well within the buffer.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", total / 60, total % 60);
    return buf;
}

} // namespace engine
