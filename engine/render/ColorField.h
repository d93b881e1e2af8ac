#pragma once
// Colours in scene data: [r, g, b] or [r, g, b, a], channels 0..1.
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

template <>
struct FieldCodec<Color> {
    static std::string Name() { return "colour"; }
    static void Read(Color& out, const YAML::Node& n, LoadContext& ctx) {
        auto v = codec::ReadFloats(n, ctx, 3, 4);
        for (float f : v)
            if (!IsFinite(f)) ctx.Fail(n, "a colour channel must be a finite number");
        out = Color(v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f);
    }
};

} // namespace engine
