#include "app/desktop/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace app::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) { m.vertices.push_back({p, n, uv, n}); }

void AddQuadIndices(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Rows of `columns + 1` vertices; stitches neighbouring rows into quads.
void StitchRows(MeshData& m, std::uint32_t first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            std::uint32_t a = first + r * (columns + 1) + c, b = a + 1;
            std::uint32_t d = a + (columns + 1), e = d + 1;
            AddQuadIndices(m, a, b, e, d);
        }
}

void Box(MeshData& m) {
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (glm::vec3 n : normals) {
        glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        auto first = static_cast<std::uint32_t>(m.vertices.size());
        AddVertex(m, 0.5f * (n - u - v), n, {0, 0});
        AddVertex(m, 0.5f * (n + u - v), n, {1, 0});
        AddVertex(m, 0.5f * (n + u + v), n, {1, 1});
        AddVertex(m, 0.5f * (n - u + v), n, {0, 1});
        AddQuadIndices(m, first, first + 1, first + 2, first + 3);
    }
}

// A latitude-longitude sphere; a capsule splits it at the equator and moves the halves apart.
// Rings away from the equator are shorter and get fewer segments: as many as keep their faces
// as close to the surface as the equator's (the count follows the cosine of the latitude half
// a ring nearer the equator), which leaves out over a quarter of the triangles.
void Rounded(MeshData& m, float radius, float halfGap, int segments, int rings) {
    struct Row {
        float lat;
        float offset;
        int count; // segments round this row
    };
    const float step = kPi / static_cast<float>(rings);
    auto countAt = [&](int r) {
        if (r == 0 || r == rings) return 0; // a pole takes its neighbour's
        float nearer = std::max(std::fabs(-kPi / 2 + step * static_cast<float>(r)) - 0.5f * step, 0.0f);
        return std::clamp(static_cast<int>(std::ceil(static_cast<float>(segments) * std::cos(nearer) - 1e-3f)), 3, segments);
    };
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        float lat = -kPi / 2 + step * static_cast<float>(r);
        int count = countAt(r) ? countAt(r) : countAt(r == 0 ? 1 : rings - 1);
        if (halfGap > 0.0f && r * 2 == rings) {
            rows.push_back({lat, -halfGap, count});
            rows.push_back({lat, halfGap, count});
        } else {
            rows.push_back({lat, r * 2 < rings ? -halfGap : halfGap, count});
        }
    }
    float totalHeight = 2.0f * (radius + halfGap);
    std::vector<std::uint32_t> starts;
    for (const Row& row : rows) {
        starts.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        for (int s = 0; s <= row.count; ++s) {
            float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(row.count);
            glm::vec3 n(std::cos(row.lat) * std::cos(theta), std::sin(row.lat), std::cos(row.lat) * std::sin(theta));
            glm::vec3 p = n * radius + glm::vec3(0, row.offset, 0);
            AddVertex(m, p, n, {static_cast<float>(s) / row.count, (p.y + totalHeight / 2) / totalHeight});
        }
    }
    // Neighbouring rows zipped together, always advancing along the one whose next vertex comes first round.
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const std::uint32_t a = starts[r], b = starts[r + 1];
        const int na = rows[r].count, nb = rows[r + 1].count;
        int i = 0, j = 0;
        while (i < na || j < nb) {
            bool advanceA = j == nb || (i < na && static_cast<std::int64_t>(i + 1) * nb <= static_cast<std::int64_t>(j + 1) * na);
            // A pole's vertices all sit on one point: a triangle with two of them has no area.
            if (advanceA) {
                if (r != 0) m.indices.insert(m.indices.end(), {a + i, a + i + 1, b + j});
                ++i;
            } else {
                if (r + 2 != rows.size()) m.indices.insert(m.indices.end(), {a + i, b + j + 1, b + j});
                ++j;
            }
        }
    }
}

void Cylinder(MeshData& m, int segments) {
    auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::cos(theta), 0, std::sin(theta));
            AddVertex(m, n * 0.5f + glm::vec3(0, row == 0 ? -1.0f : 1.0f, 0), n, {static_cast<float>(s) / segments, float(row)});
        }
    StitchRows(m, first, 2, segments);
    for (float y : {-1.0f, 1.0f}) {
        glm::vec3 n(0, y, 0);
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec2 c(std::cos(theta), std::sin(theta));
            AddVertex(m, {c.x * 0.5f, y, c.y * 0.5f}, n, c * 0.5f + 0.5f);
        }
        for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

void Flat(MeshData& m, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    auto first = static_cast<std::uint32_t>(m.vertices.size());
    AddVertex(m, -u - v, n, {0, 0});
    AddVertex(m, u - v, n, {1, 0});
    AddVertex(m, u + v, n, {1, 1});
    AddVertex(m, -u + v, n, {0, 1});
    AddQuadIndices(m, first, first + 1, first + 2, first + 3);
}

// Generators above care about shape, not order: this makes every triangle face its normals.
void FixWinding(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void SmoothNormals(MeshData& m) {
    std::map<std::tuple<long, long, long>, glm::vec3> sums;
    auto key = [](glm::vec3 p) {
        return std::make_tuple(std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000));
    };
    for (const MeshVertex& v : m.vertices) {
        auto [it, added] = sums.try_emplace(key(v.position), glm::vec3(0.0f));
        it->second += v.normal;
    }
    for (MeshVertex& v : m.vertices) {
        glm::vec3 s = sums[key(v.position)];
        v.smoothNormal = glm::length(s) > 1e-5f ? glm::normalize(s) : v.normal;
    }
}

constexpr float kMaxErrorPixels = 0.5f;

// How far inside the true surface a flat face of a mesh with `segments` around may lie, per unit
// radius: a chord misses the curve by 1 - cos(pi / segments), a face curved both ways by about twice that.
float FaceError(int segments) {
    float c = std::cos(kPi / static_cast<float>(segments));
    return 1.0f - c * c;
}

} // namespace

bool IsRound(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder;
}

int RoundSegments(int detail) {
    // Even counts: a sphere has half as many rings, and a capsule splits at its middle one.
    static constexpr int kSegments[kDetailLevels] = {32, 24, 16, 12, 8};
    return kSegments[std::clamp(detail, 0, kDetailLevels - 1)];
}

const PrimitiveBounds& BoundsOf(MeshKind kind) {
    static const auto all = [] {
        std::array<PrimitiveBounds, kMeshKinds> b;
        for (int k = 0; k < kMeshKinds; ++k) {
            MeshData m = BuildPrimitive(static_cast<MeshKind>(k));
            glm::vec3 lo = m.vertices.at(0).position, hi = lo;
            for (const MeshVertex& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
            glm::vec3 centre = (lo + hi) * 0.5f;
            float radius = 0;
            for (const MeshVertex& v : m.vertices) radius = std::max(radius, glm::length(v.position - centre));
            b[k] = {centre, radius};
        }
        return b;
    }();
    return all.at(static_cast<size_t>(kind));
}

int DetailForScreenRadius(float radiusPixels) {
    if (!std::isfinite(radiusPixels)) return 0;
    int detail = 0;
    while (detail + 1 < kDetailLevels && radiusPixels * FaceError(RoundSegments(detail + 1)) <= kMaxErrorPixels)
        ++detail;
    return detail;
}

MeshData BuildPrimitive(MeshKind kind, int detail) {
    MeshData m;
    const int segments = RoundSegments(detail);
    switch (kind) {
    case MeshKind::Box: Box(m); break;
    case MeshKind::Sphere: Rounded(m, 0.5f, 0.0f, segments, segments / 2); break;
    case MeshKind::Capsule: Rounded(m, 0.5f, 0.5f, segments, segments / 2); break;
    case MeshKind::Cylinder: Cylinder(m, segments); break;
    case MeshKind::Plane: Flat(m, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}); break;
    case MeshKind::Quad: Flat(m, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); break;
    }
    FixWinding(m);
    SmoothNormals(m);
    return m;
}

} // namespace app::desktop
