#pragma once
#include <concepts>
#include <cstdint>
#include <mutex>
#include <random>
#include <type_traits>
#include <utility>

#include "engine/math/Math.h"

// Seedable random numbers. The raw stream is std::mt19937, whose output the standard fixes;
// the conversion to ranges, floats and points is our own arithmetic, so a seed gives the same
// values with every compiler and standard library (no std:: distributions, no trig).
namespace engine {

namespace detail {
// Mixed argument types: Range(0, 2.5f) is a float range, Range(0, items.size()) an int range.
template <class A, class B>
concept MixedRangeArgs = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
                         !(std::same_as<A, int> && std::same_as<B, int>) &&
                         !(std::same_as<A, float> && std::same_as<B, float>);

template <std::integral T>
int SaturatedInt(T v) {
    if (std::cmp_less(v, std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (std::cmp_greater(v, std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(v);
}
} // namespace detail

// One generator with its own state, for systems that want a stream of their own (a camera
// shake, a level generator) without disturbing the global one.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) { InitState(seed); }

    void InitState(uint32_t seed);
    uint32_t Seed() const { return seed_; }

    // The next raw 32 bits.
    uint32_t NextUInt() { return uint32_t(engine_()); }

    // [min, maxExclusive); min when maxExclusive <= min (and no draw is consumed).
    int Range(int min, int maxExclusive);
    // [min, maxInclusive]; bounds may come in either order. A non-finite bound -> min, or 0.
    float Range(float min, float maxInclusive);
    template <class A, class B>
        requires detail::MixedRangeArgs<A, B>
    auto Range(A min, B max) {
        if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>)
            return Range(float(min), float(max));
        else
            return Range(detail::SaturatedInt(min), detail::SaturatedInt(max));
    }

    // [0, 1], both ends included.
    float Value();
    // Uniform in the unit ball / disc (length <= 1), and uniform on the sphere (length 1).
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();

    // Lowercase spellings of the common engine property names.
    float value() { return Value(); }
    Vector3 insideUnitSphere() { return InsideUnitSphere(); }
    Vector2 insideUnitCircle() { return InsideUnitCircle(); }
    Vector3 onUnitSphere() { return OnUnitSphere(); }

private:
    double Unit();   // [0, 1]
    double Signed(); // [-1, 1]

    std::mt19937 engine_;
    uint32_t seed_ = 0;
};

// The process-wide generator. Seeded from the system at start-up; InitState makes a run
// reproducible (the headless runner's --seed). Safe to call from any thread.
class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t Seed();

    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    template <class A, class B>
        requires detail::MixedRangeArgs<A, B>
    static auto Range(A min, B max) {
        if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>)
            return Range(float(min), float(max));
        else
            return Range(detail::SaturatedInt(min), detail::SaturatedInt(max));
    }

    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();

    static float value() { return Value(); }
    static Vector3 insideUnitSphere() { return InsideUnitSphere(); }
    static Vector2 insideUnitCircle() { return InsideUnitCircle(); }
    static Vector3 onUnitSphere() { return OnUnitSphere(); }

    // A new independent source seeded from the global stream, so it is reproducible too.
    static RandomSource NewSource();
};

} // namespace engine
