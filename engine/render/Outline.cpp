/*
 * Describes the outline's mode, colour and width to the type registry under the names scene data
 * uses.
 */
#include "engine/render/Outline.h"

#include "engine/core/Reflection.h"

namespace engine {

void Outline::Register(TypeRegistry& r) {
    r.Add<Outline>("Outline")
        .Field("mode", &Outline::mode)
        .Field("outlineColor", &Outline::outlineColor)
        .Field("outlineWidth", &Outline::outlineWidth);
}

} // namespace engine
