#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace app::desktop {

struct UiVertex {
    glm::vec2 position; // pixels, origin bottom-left
    glm::vec2 uv;       // 0..1 across the rect, v up
};

// Triangles (three vertices each) covering the filled part of `rect` (x, y, w, h).
// Radial fills sweep in the rect's own 0..1 space, so they follow its aspect the
// way a stretched sprite does. A NaN amount counts as empty.
std::vector<UiVertex> FillTriangles(const glm::vec4& rect, int fillMethod, float fillAmount, int fillOrigin,
                                    bool clockwise);

float TrianglesArea(const std::vector<UiVertex>& triangles);

// Bottom-left corner, in whole pixels, of a `size` block placed in `rect` by `alignment` (0..8,
// upper-left .. lower-right; anything else counts as upper-left).
glm::vec2 AlignInRect(const glm::vec4& rect, glm::vec2 size, int alignment);

} // namespace app::desktop
