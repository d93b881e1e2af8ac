#include "app/desktop/MeshBatches.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "app/desktop/PrimitiveMeshes.h"
#include "engine/math/Math.h"

namespace app::desktop {
namespace {

const std::string kPlain;

struct Item {
    const MeshDraw* draw;
    const std::string* texture; // the sprite name; outline hulls are plain
    int detail;
    bool cullFaces, mirrored;
    float distance; // from the camera
};

bool SameBatch(const MeshBatch& b, const Item& it) {
    return b.kind == it.draw->kind && b.detail == it.detail && *b.texture == *it.texture &&
           b.cullFaces == it.cullFaces && b.mirrored == it.mirrored;
}

// Appends `items` to the plan's instances as batches of neighbours that can share a draw.
void Batch(const std::vector<Item>& items, bool outline, MeshPlan& plan, std::vector<MeshBatch>& batches) {
    for (const Item& it : items) {
        const MeshDraw& m = *it.draw;
        if (batches.empty() || !SameBatch(batches.back(), it))
            batches.push_back({m.kind, it.detail, it.texture, it.cullFaces, it.mirrored, plan.instances.size(), 0});
        ++batches.back().count;
        plan.instances.push_back({m.model, glm::inverseTranspose(glm::mat3(m.model)), outline ? m.outlineColor : m.color});
    }
}

} // namespace

void PlanMeshes(const DrawList& list, int width, int height, MeshPlan& plan) {
    plan.instances.clear();
    plan.outlines.clear();
    plan.opaque.clear();
    plan.blended.clear();
    const CameraDraw& cam = list.camera;
    if (!engine::IsFinite(cam.view) || !engine::IsFinite(cam.projection)) return;
    const glm::mat4 viewProj = cam.projection * cam.view;
    const glm::vec3 cameraPos = glm::vec3(glm::inverse(cam.view)[3]);

    // The view's six planes (inside: dot(plane.xyz, p) + plane.w >= 0); the row that gives clip w.
    const glm::vec4 wRow(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
        planes[i * 2] = wRow + row;
        planes[i * 2 + 1] = wRow - row;
    }
    const glm::vec4& nearPlane = planes[4];
    // Screen pixels per world unit at clip w = 1.
    const float pixelsAtUnitW = 0.5f * std::max(std::fabs(cam.projection[0][0]) * static_cast<float>(std::max(width, 0)),
                                                std::fabs(cam.projection[1][1]) * static_cast<float>(std::max(height, 0)));

    std::vector<Item> outlines, opaque, blended;
    for (const MeshDraw& m : list.meshes) {
        int kind = static_cast<int>(m.kind);
        if (kind < 0 || kind >= kMeshKinds || !engine::IsFinite(m.model) || !engine::IsFinite(m.color)) continue;
        const PrimitiveBounds& bounds = BoundsOf(m.kind);
        glm::vec3 c = glm::vec3(m.model * glm::vec4(bounds.center, 1.0f));
        float scale = std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                                glm::length(glm::vec3(m.model[2]))});
        float r = bounds.radius * scale + 0.1f; // outlines grow by 0.05
        // Whole outside one plane: nothing of it (nor of its outline) can reach the screen.
        auto outside = [&](const glm::vec4& p) {
            float len = glm::length(glm::vec3(p));
            return len > 0 && glm::dot(glm::vec3(p), c) + p.w < -r * len;
        };
        if (std::any_of(std::begin(planes), std::end(planes), outside)) continue;

        float distance = glm::length(c - cameraPos);
        int detail = 0;
        if (IsRound(m.kind)) {
            // Sized at the nearest point of its bounds; the round part's radius is half the widest
            // axis it curves along (a cylinder runs straight along its own Y). Away from the middle
            // of the view a shape is drawn stretched, by up to its distance over its depth.
            float round = m.kind == MeshKind::Cylinder
                              ? std::max(glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[2])))
                              : scale;
            const float axis = glm::length(glm::vec3(wRow));
            const float depth = glm::dot(wRow, glm::vec4(c, 1.0f));
            float w = depth - r * axis;
            float stretch = depth > 1e-4f ? std::max(1.0f, distance * axis / depth) : 1.0f;
            if (w > 1e-4f) detail = DetailForScreenRadius(0.5f * round * stretch * pixelsAtUnitW / w);
        }
        Item item{&m, &m.texture, detail, false, false, std::isfinite(distance) ? distance : 0.0f};
        // A mirroring transform turns the winding round.
        const bool mirrored = glm::determinant(glm::mat3(cam.view * m.model)) < 0.0f;
        if (m.outlined && engine::IsFinite(m.outlineColor)) outlines.push_back({&m, &kPlain, detail, true, mirrored, item.distance});
        if (m.color.a < 0.999f) {
            blended.push_back(item);
            continue;
        }
        // The back faces of a closed convex shape seen from outside hide behind its front ones;
        // seen from inside, or cut open by the near plane, they are what shows.
        bool closed = m.kind != MeshKind::Plane && m.kind != MeshKind::Quad;
        if (closed && glm::dot(glm::vec3(nearPlane), c) + nearPlane.w > r * glm::length(glm::vec3(nearPlane))) {
            item.cullFaces = true;
            item.mirrored = mirrored;
        }
        opaque.push_back(item);
    }

    // Closed shapes first: the sheets and rooms drawn after them mostly lie behind, and where
    // covered they fail the depth test before any shading.
    auto byBatch = [](const Item& a, const Item& b) {
        return std::tie(b.cullFaces, a.mirrored, a.draw->kind, a.detail, *a.texture) <
               std::tie(a.cullFaces, b.mirrored, b.draw->kind, b.detail, *b.texture);
    };
    std::stable_sort(outlines.begin(), outlines.end(), byBatch);
    std::stable_sort(opaque.begin(), opaque.end(), byBatch);
    // Blended ones strictly far to near: only neighbours that share a batch are drawn together.
    std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    Batch(outlines, true, plan, plan.outlines);
    Batch(opaque, false, plan, plan.opaque);
    Batch(blended, false, plan, plan.blended);
}

} // namespace app::desktop
