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

MeshData BuildPrimitive(MeshKind kind);

} // namespace app::desktop
