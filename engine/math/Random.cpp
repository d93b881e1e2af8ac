/*
 * Turns the raw 32-bit words of a seeded generator into integers, floats and points, and puts one
 * shared generator behind the static calls. The conversions all draw through NextUInt, some by way
 * of Unit and Signed, so the number and order of draws is part of what a seed reproduces. The
 * static functions run the same RandomSource methods under a lock, which makes one call atomic but
 * lets threads interleave between calls.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

void RandomSource::InitState(uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

// Dividing by 2^32 - 1 rather than 2^32 makes the upper end reachable: a draw of 4294967295 gives
// exactly 1.
double RandomSource::Unit() { return double(NextUInt()) / 4294967295.0; }
double RandomSource::Signed() { return Unit() * 2.0 - 1.0; }

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits before subtracting, because a range such as -2^31 to 2^31 - 1 would
    // overflow an int.
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min)); // 1 .. 2^32 - 1
    // Rejecting the top sliver of the 32-bit range keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) / span * span;
    uint64_t draw;
    // For a span of 10 the limit is 4294967290, so the six highest draws are thrown away and
    // another word is taken.
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return int(int64_t(min) + int64_t(draw % span));
}

float RandomSource::Range(float min, float maxInclusive) {
    if (!std::isfinite(min)) return 0.0f;
    if (!std::isfinite(maxInclusive)) return min;
    double lo = std::min(min, maxInclusive), hi = std::max(min, maxInclusive);
    // In double the difference of two huge floats stays finite; the clamp below then catches
    // rounding past a bound.
    double v = double(min) + (double(maxInclusive) - double(min)) * Unit();
    return float(std::clamp(v, lo, hi));
}

float RandomSource::Value() { return float(Unit()); }

Vector3 RandomSource::InsideUnitSphere() {
    // Rejection from the cube: exact uniformity without trig, so results match everywhere.
    for (;;) {
        // Separate declarators are evaluated left to right, so x, y and z take their draws in a
        // fixed order.
        double x = Signed(), y = Signed(), z = Signed();
        if (x * x + y * y + z * z <= 1.0) return {float(x), float(y), float(z)};
    }
}

Vector2 RandomSource::InsideUnitCircle() {
    for (;;) {
        double x = Signed(), y = Signed();
        if (x * x + y * y <= 1.0) return {float(x), float(y)};
    }
}

Vector3 RandomSource::OnUnitSphere() {
    for (;;) {
        double x = Signed(), y = Signed(), z = Signed();
        double sq = x * x + y * y + z * z;
        // Points too near the centre have no reliable direction.
        if (sq <= 1.0 && sq > 1e-6) {
            double len = std::sqrt(sq);
            return {float(x / len), float(y / len), float(z / len)};
        }
    }
}

namespace {
struct GlobalRandom {
    std::mutex mutex;
    RandomSource source;
    GlobalRandom() : source(StartupSeed()) {}

    static uint32_t StartupSeed() {
        try {
            std::random_device device;
            return device();
        } catch (...) {
            // No entropy device: the clock still varies between runs.
            return uint32_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        }
    }
};

GlobalRandom& Global() {
    // Built on first use, which the language makes thread-safe, so callers depend on no start-up
    // order.
    static GlobalRandom global;
    return global;
}

template <class F>
auto WithGlobal(F&& f) {
    auto& g = Global();
    std::lock_guard lock(g.mutex);
    return f(g.source);
}
} // namespace

void Random::InitState(uint32_t seed) {
    WithGlobal([&](RandomSource& s) {
        s.InitState(seed);
        return 0;
    });
}
uint32_t Random::Seed() {
    return WithGlobal([](RandomSource& s) { return s.Seed(); });
}
int Random::Range(int min, int maxExclusive) {
    return WithGlobal([&](RandomSource& s) { return s.Range(min, maxExclusive); });
}
float Random::Range(float min, float maxInclusive) {
    return WithGlobal([&](RandomSource& s) { return s.Range(min, maxInclusive); });
}
float Random::Value() {
    return WithGlobal([](RandomSource& s) { return s.Value(); });
}
Vector3 Random::InsideUnitSphere() {
    return WithGlobal([](RandomSource& s) { return s.InsideUnitSphere(); });
}
Vector2 Random::InsideUnitCircle() {
    return WithGlobal([](RandomSource& s) { return s.InsideUnitCircle(); });
}
Vector3 Random::OnUnitSphere() {
    return WithGlobal([](RandomSource& s) { return s.OnUnitSphere(); });
}
RandomSource Random::NewSource() {
    // Takes one word from the global stream, so each call also shifts what later global draws
    // return.
    return RandomSource(WithGlobal([](RandomSource& s) { return s.NextUInt(); }));
}

} // namespace engine
