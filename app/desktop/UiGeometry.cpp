/*
 * Builds the triangles of partly filled rectangles and places blocks inside rectangles.
 * FillTriangles works in the unit square first: AddQuad and AddRadial write only uv, and one last
 * loop derives each pixel position from it. Radial fills are fans around a centre, cut where
 * RayToSquareEdge meets the border.
 */
#include "app/desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/DrawList.h"

namespace app::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Where a ray from `c` (inside or on the unit square) along `angle` leaves the square.
glm::vec2 RayToSquareEdge(glm::vec2 c, float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        // A ray almost parallel to this axis's edges never meets them, and dividing by its tiny
        // component would blow up.
        if (std::fabs(d[axis]) < 1e-6f) continue;
        float bound = d[axis] > 0.0f ? 1.0f : 0.0f;
        float ti = (bound - c[axis]) / d[axis];
        // A start that lies on an edge gives 0 for that edge; counting it would collapse the ray
        // onto its own start.
        if (ti > 1e-6f) t = std::min(t, ti);
    }
    if (t > 1e8f) return c;
    return glm::clamp(c + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

float WrapTwoPi(float a) {
    // fmod keeps the sign of its input, so -pi/2 stays negative and is lifted to 3pi/2.
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

void AddQuad(std::vector<UiVertex>& out, glm::vec2 lo, glm::vec2 hi) {
    UiVertex a{{}, lo}, b{{}, {hi.x, lo.y}}, c{{}, hi}, d{{}, {lo.x, hi.y}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

void AddRadial(std::vector<UiVertex>& out, int method, float amount, int origin, bool clockwise) {
    // The second modulo brings negative origins into 0..3: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    glm::vec2 centre(0.5f);
    float start = 0.0f, range = kTwoPi;
    if (method == FillRadial360) {
        static const float dirs[4] = {-kPi / 2, 0.0f, kPi / 2, kPi}; // bottom, right, top, left
        start = dirs[origin];
    } else if (method == FillRadial180) {
        static const glm::vec2 centres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        static const float inward[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
        centre = centres[origin];
        range = kPi;
        // The half turn starts a quarter turn to one side of inward. Origin 0 clockwise starts at
        // pi, passes pi/2 (straight up) and ends at 0.
        start = inward[origin] + (clockwise ? kPi / 2 : -kPi / 2);
    } else {
        static const glm::vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        static const float inward[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
        centre = corners[origin];
        range = kPi / 2;
        start = inward[origin] + (clockwise ? kPi / 4 : -kPi / 4);
    }
    // With v up, angles grow counter-clockwise, so a clockwise sweep subtracts.
    float sign = clockwise ? -1.0f : 1.0f;
    float total = amount * range;

    // Breaking the sweep at the square's corners makes every fan triangle exact.
    std::vector<float> steps = {0.0f, total};
    static const glm::vec2 squareCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (glm::vec2 corner : squareCorners) {
        glm::vec2 d = corner - centre;
        // A 90-degree fill is centred on one of these corners, which then has no direction of its
        // own.
        if (glm::length(d) < 1e-6f) continue;
        // The corner's distance along the sweep. For a clockwise 360 fill from the bottom, start
        // is -pi/2 and corner (0,0) lies at -3pi/4, so s is pi/4.
        float s = WrapTwoPi(sign * (std::atan2(d.y, d.x) - start));
        // The two ends are already in the list; a corner on either would only add an empty
        // triangle.
        if (s > 1e-6f && s < total - 1e-6f) steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        glm::vec2 p0 = RayToSquareEdge(centre, start + sign * steps[i]);
        glm::vec2 p1 = RayToSquareEdge(centre, start + sign * steps[i + 1]);
        out.push_back({{}, centre});
        out.push_back({{}, p0});
        out.push_back({{}, p1});
    }
}

} // namespace

std::vector<UiVertex> FillTriangles(const glm::vec4& rect, int fillMethod, float fillAmount, int fillOrigin,
                                    bool clockwise) {
    std::vector<UiVertex> out;
    float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    // An unknown method shows the whole rectangle whatever the amount, so this must come before
    // the empty test.
    if (fillMethod < FillHorizontal || fillMethod > FillRadial90) amount = 1.0f;
    if (amount <= 0.0f) return out;

    switch (fillMethod) {
    case FillHorizontal:
        if (fillOrigin == 1) AddQuad(out, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
        else AddQuad(out, {0.0f, 0.0f}, {amount, 1.0f});
        break;
    case FillVertical:
        if (fillOrigin == 1) AddQuad(out, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
        else AddQuad(out, {0.0f, 0.0f}, {1.0f, amount});
        break;
    case FillRadial360:
    case FillRadial180:
    case FillRadial90:
        if (amount >= 1.0f) AddQuad(out, {0.0f, 0.0f}, {1.0f, 1.0f});
        else AddRadial(out, fillMethod, amount, fillOrigin, clockwise);
        break;
    default:
        AddQuad(out, {0.0f, 0.0f}, {1.0f, 1.0f});
        break;
    }
    glm::vec2 origin(rect.x, rect.y), size(rect.z, rect.w);
    for (UiVertex& v : out) v.position = origin + v.uv * size;
    return out;
}

// The absolute value makes winding irrelevant, and overlapping triangles count twice. One or two
// leftover vertices are ignored.
float TrianglesArea(const std::vector<UiVertex>& t) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::vec2 a = t[i + 1].position - t[i].position, b = t[i + 2].position - t[i].position;
        area += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
    }
    return area;
}

glm::vec2 AlignInRect(const glm::vec4& rect, glm::vec2 size, int alignment) {
    if (alignment < 0 || alignment > 8) alignment = 0;
    int column = alignment % 3, row = alignment / 3;
    // Columns 0, 1 and 2 take none, half or all of the spare width: 40 in 100 lands at 0, 30 or
    // 60.
    float x = rect.x + (rect.z - size.x) * 0.5f * static_cast<float>(column);
    float y = row == 0 ? rect.y + rect.w - size.y : row == 1 ? rect.y + (rect.w - size.y) * 0.5f : rect.y;
    // Halves round up on both sides of zero, so 2.5 gives 3 and -2.5 gives -2.
    return {std::floor(x + 0.5f), std::floor(y + 0.5f)};
}

} // namespace app::desktop
