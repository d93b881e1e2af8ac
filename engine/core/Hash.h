#pragma once
// FNV-1a 64: keys of files kept between runs (baked meshes, the content stamp).
#include <cstddef>
#include <cstdint>

namespace engine {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;

inline uint64_t Fnv1a(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

} // namespace engine
