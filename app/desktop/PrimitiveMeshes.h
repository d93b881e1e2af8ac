#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/DrawList.h"

namespace app::desktop {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    // Normal averaged over every vertex at this position: the outline hull grows along it
    // so hard-edged meshes (the box) stay closed.
    glm::vec3 smoothNormal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, counter-clockwise seen from outside
};

inline constexpr int kMeshKinds = 6;

// The smallest sphere about the middle of a kind's mesh that holds every vertex, for culling by view.
struct PrimitiveBounds {
    glm::vec3 center{0.0f};
    float radius = 0;
};
const PrimitiveBounds& BoundsOf(MeshKind kind);

// Round meshes (sphere, capsule, cylinder) come in kDetailLevels tessellations, from detail 0
// (32 segments round) down to 8 segments. Other kinds have detail 0 only.
inline constexpr int kDetailLevels = 5;
bool IsRound(MeshKind kind);
int RoundSegments(int detail);

// `detail` is clamped to the kind's levels.
MeshData BuildPrimitive(MeshKind kind, int detail = 0);

// The coarsest detail whose outline stays within half a pixel of the true curve, for a round
// part whose largest radius covers `radiusPixels` on screen; 0 for a non-finite size.
int DetailForScreenRadius(float radiusPixels);

} // namespace app::desktop
