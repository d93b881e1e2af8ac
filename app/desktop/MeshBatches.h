#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/DrawList.h"

namespace app::desktop {

// One drawn primitive, as the mesh shader takes it per instance.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMat;
    glm::vec4 color;
};

// Primitives drawn by one instanced call: same mesh and detail, texture and face culling.
struct MeshBatch {
    MeshKind kind = MeshKind::Box;
    int detail = 0;
    const std::string* texture = nullptr; // a sprite name, empty for plain colour; points into the DrawList
    bool cullFaces = false;               // outline hulls cull their front faces, solid meshes their back faces
    bool mirrored = false;                // the transform turns the winding round
    size_t first = 0, count = 0;          // instances[first, first + count)
};

// A frame's meshes in drawing order: outline hulls, opaque meshes, then blended ones far to near.
struct MeshPlan {
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> outlines, opaque, blended;
};

// Fills `plan` (kept by the caller for its capacity) from `list.meshes` for a `width` x `height`
// framebuffer. Leaves out draws with a non-finite transform or colour and those wholly outside
// the view; round meshes get the detail their size on screen needs. Within a batch the list's
// order is kept, so where coplanar faces tie in depth the later one still wins.
void PlanMeshes(const DrawList& list, int width, int height, MeshPlan& plan);

} // namespace app::desktop
