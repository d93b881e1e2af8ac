#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Game-math helpers on top of GLM.
//
// World convention: left-handed, +X right, +Y up, +Z forward. A positive rotation about Y
// turns +Z towards +X; a positive rotation about X pitches +Z down towards -Y. GLM's
// quaternion arithmetic already behaves that way numerically, so `q * v` is the rotation.
// Euler angles are degrees, applied Z first, then X, then Y: Euler(x, y, z) = qY * qX * qZ.
//
// NaN policy: with finite inputs nothing here returns NaN or inf (divisions and
// normalisations are guarded). Non-finite inputs fall back to a safe value documented on the
// function: zero vectors, the identity rotation, or the current value left unchanged.
namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// ---- Scalars ---------------------------------------------------------------------------

// NaN value -> min. Bounds given the wrong way round are swapped.
float Clamp(float value, float min, float max);
// Exact-type template so that Clamp(x, 0, 1) with a float x picks the float overload.
template <std::integral T>
constexpr T Clamp(T value, T min, T max) {
    if (max < min) std::swap(min, max);
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value); // NaN -> 0

float Lerp(float a, float b, float t); // t clamped to [0,1]
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0,1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Hermite ease between from and to, t clamped.
float SmoothStep(float from, float to, float t);

// Steps current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// Same, but through the shorter way round the circle (degrees).
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp in degrees through the shorter way round; t clamped.
float LerpAngle(float a, float b, float t);

// Critically damped spring towards target, reaching it in roughly smoothTime seconds.
// currentVelocity is state the caller keeps between frames. Never overshoots the target.
// deltaTime <= 0 or non-finite, or a non-finite target: current is returned unchanged.
// A non-finite current snaps to the target. smoothTime is floored at 0.0001.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);

// Wraps t into [0, length). length <= 0 or non-finite input -> 0.
float Repeat(float t, float length);
// Bounces t back and forth in [0, length].
float PingPong(float t, float length);
// Equal within a relative 1e-6 (and a tiny absolute floor for values near zero).
bool Approximately(float a, float b);
// 1 for zero and positive values (and NaN), -1 for negative.
float Sign(float f);

// Banker's rounding: halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// Independent of the floating-point rounding mode. NaN and inf pass through.
float RoundHalfToEven(float f);
// The integer conversions saturate at the int range; NaN -> 0.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

bool IsFinite(float f);
bool IsFinite(const Vector2& v);
bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);
bool IsFinite(const Vector4& v);
bool IsFinite(const Matrix4x4& m);

// ---- Vectors ---------------------------------------------------------------------------

Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Non-finite target or maxDistanceDelta: current unchanged.
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// Vector spring; maxSpeed limits the speed of the whole vector, not each component.
// Same guards as the scalar SmoothDamp.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float deltaTime);
// Shortens v to at most maxLength (negative reads as 0).
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
float Distance(const Vector2& a, const Vector2& b);
float Distance(const Vector3& a, const Vector3& b);
// Unit vector, or zero for a vector shorter than 1e-5 or with a non-finite component.
Vector2 Normalize(const Vector2& v);
Vector3 Normalize(const Vector3& v);
// Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle from -> to about axis (positive follows the rotation convention above).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// v without its component along planeNormal; v itself for a zero normal.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Component of v along onNormal; zero for a zero normal.
Vector3 Project(const Vector3& v, const Vector3& onNormal);

// ---- Rotations -------------------------------------------------------------------------

// Any non-finite angle -> identity.
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
Quaternion Euler(const Vector3& degrees);
// Inverse of Euler; each angle in [0, 360). x comes out in [0, 90] or [270, 360). At
// x = +-90 (gimbal lock) z reads as 0 and y carries the whole turn.
// A non-finite or zero quaternion reads as zero angles.
Vector3 EulerAngles(const Quaternion& q);
// Non-finite or zero axis -> identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation turning +Z to forward with +Y as close to up as possible. Zero or non-finite
// forward -> identity. forward parallel to up (or a zero up) -> the shortest turn from +Z.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Shortest rotation turning direction from into direction to; identity for zero vectors.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Spherical interpolation along the shorter arc; t clamped. Invalid inputs read as identity.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns from towards to by at most maxDegreesDelta, never past it.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
// Angle in degrees between two orientations, [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
// Inverse rotation; identity for a zero or non-finite quaternion.
Quaternion Inverse(const Quaternion& q);
// Unit-length q; identity for a zero or non-finite quaternion.
Quaternion Normalize(const Quaternion& q);
// q applied to v (same as q * v for a unit q); an invalid q reads as identity.
Vector3 Rotate(const Quaternion& q, const Vector3& v);

// ---- Colour ----------------------------------------------------------------------------

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    bool operator==(const Color&) const = default;

    // t clamped to [0,1]; every channel including alpha.
    static Color Lerp(const Color& from, const Color& to, float t);

    Vector4 ToVector4() const { return {r, g, b, a}; }
    static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color clear;
    static const Color yellow;
    static const Color gray;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
// The familiar warm yellow of engine palettes, not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};

// ---- Text ------------------------------------------------------------------------------

// "MM:SS": minutes = floor(s / 60) (at least two digits, more past 99), seconds = floor(s) % 60.
// Negative, NaN and infinite times read as "00:00".
std::string FormatTimer(float seconds);

} // namespace engine
