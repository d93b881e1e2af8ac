#pragma once
// Colours in scene data: [r, g, b] or [r, g, b, a] (0..1), or "#RRGGBB" / "#RRGGBBAA".
#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"

namespace engine {

namespace codec {
Color ReadColor(const YAML::Node& n, LoadContext& ctx);
}

template <>
struct FieldCodec<Color> {
    static std::string Name() { return "colour"; }
    static void Read(Color& out, const YAML::Node& n, LoadContext& ctx) { out = codec::ReadColor(n, ctx); }
};

} // namespace engine
