#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/MeshBatches.h"
#include "app/desktop/PrimitiveMeshes.h"

using namespace app::desktop;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A camera at the origin looking down -Z, and primitives placed by position and size.
struct DesktopMeshPlan : ::testing::Test {
    DrawList list;
    MeshPlan plan;

    DesktopMeshPlan() {
        list.camera.view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
        list.camera.projection = glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 1000.0f);
    }
    // Returns the draw's index in the list.
    size_t Add(MeshKind kind, glm::vec3 at, glm::vec3 size = glm::vec3(1), glm::vec4 color = {1, 1, 1, 1}, std::string texture = "",
               bool outlined = false) {
        MeshDraw m;
        m.kind = kind;
        m.model = glm::scale(glm::translate(glm::mat4(1), at), size);
        m.color = color;
        m.texture = std::move(texture);
        m.outlined = outlined;
        m.outlineColor = {1, 0, 0, 1};
        list.Add(m);
        return list.meshes.size() - 1;
    }
    void Plan() { PlanMeshes(list, kWidth, kHeight, plan); }
    // Which list entries a batch draws, by their position (the model's translation).
    std::vector<glm::vec3> Positions(const MeshBatch& b) const {
        std::vector<glm::vec3> out;
        for (size_t i = b.first; i < b.first + b.count; ++i) out.push_back(glm::vec3(plan.instances.at(i).model[3]));
        return out;
    }
    size_t Drawn() const {
        size_t n = 0;
        for (const auto* batches : {&plan.outlines, &plan.opaque, &plan.blended})
            for (const MeshBatch& b : *batches) n += b.count;
        return n;
    }
};

TEST_F(DesktopMeshPlan, BatchesByMeshAndTextureKeepingListOrder) {
    Add(MeshKind::Box, {-2, 0, -10});
    Add(MeshKind::Sphere, {0, 0, -10});
    Add(MeshKind::Box, {2, 0, -10}, glm::vec3(1), {1, 0, 0, 1}, "crate");
    Add(MeshKind::Box, {4, 0, -10});
    Add(MeshKind::Box, {-4, 0, -10});
    Plan();
    ASSERT_EQ(plan.opaque.size(), 3u);
    EXPECT_TRUE(plan.outlines.empty());
    EXPECT_TRUE(plan.blended.empty());
    int plainBoxes = 0;
    for (const MeshBatch& b : plan.opaque) {
        ASSERT_NE(b.texture, nullptr);
        if (b.kind == MeshKind::Box && b.texture->empty()) {
            ++plainBoxes;
            // List order within the batch: a later coplanar face still wins a depth tie.
            EXPECT_EQ(Positions(b), (std::vector<glm::vec3>{{-2, 0, -10}, {4, 0, -10}, {-4, 0, -10}}));
        } else if (b.kind == MeshKind::Box) {
            EXPECT_EQ(*b.texture, "crate");
            EXPECT_EQ(b.count, 1u);
        } else {
            EXPECT_EQ(b.kind, MeshKind::Sphere);
        }
    }
    EXPECT_EQ(plainBoxes, 1);
    // Each instance carries its own colour.
    for (const MeshBatch& b : plan.opaque) {
        if (!b.texture->empty()) {
            EXPECT_EQ(plan.instances[b.first].color, glm::vec4(1, 0, 0, 1));
        }
    }
}

TEST_F(DesktopMeshPlan, LeavesOutWhatCannotBeSeenOrIsBroken) {
    Add(MeshKind::Box, {0, 0, 10});           // behind the camera
    Add(MeshKind::Box, {-100, 0, -10});       // far off to the left
    Add(MeshKind::Sphere, {0, 0, -2000});     // beyond the far plane
    Add(MeshKind::Box, {0, 0, 0.6f});         // behind, but its bounds reach the near plane
    Add(MeshKind::Sphere, {-11, 0, -10}, glm::vec3(2));  // centre outside the left edge, its side inside
    Add(MeshKind::Box, {0, 0, -5}, glm::vec3(NAN));
    Add(MeshKind::Box, {0, 0, -5}, glm::vec3(1), {NAN, 1, 1, 1});
    Add(static_cast<MeshKind>(42), {0, 0, -5});
    Plan();
    EXPECT_EQ(Drawn(), 2u);
    EXPECT_EQ(plan.instances.size(), 2u);

    list.camera.view[3][0] = NAN;
    Plan();
    EXPECT_EQ(Drawn(), 0u);
    EXPECT_TRUE(plan.instances.empty()) << "the last frame's plan is not left behind";
}

TEST_F(DesktopMeshPlan, RoundMeshesGetTheDetailTheirSizeOnScreenNeeds) {
    struct Case {
        MeshKind kind;
        glm::vec3 at;
        float size;
        int detail;
    };
    const Case cases[] = {
        {MeshKind::Sphere, {0, 0, -3}, 1, 0},          // big on screen
        {MeshKind::Sphere, {0, 0, -300}, 1, kDetailLevels - 1}, // a dot
        {MeshKind::Capsule, {0, 0, -300}, 1, kDetailLevels - 1},
        {MeshKind::Cylinder, {0, 0, -300}, 1, kDetailLevels - 1},
        {MeshKind::Sphere, {0, 0, -300}, 40, 0},       // far but large in the world
        {MeshKind::Box, {0, 0, -300}, 1, 0},           // flat kinds have one mesh
        {MeshKind::Plane, {0, -1, -300}, 1, 0},
    };
    for (const Case& c : cases) {
        list.Clear();
        Add(c.kind, c.at, glm::vec3(c.size));
        Plan();
        ASSERT_EQ(plan.opaque.size(), 1u) << int(c.kind);
        EXPECT_EQ(plan.opaque[0].detail, c.detail) << "kind " << int(c.kind) << " at " << c.at.z << " size " << c.size;
    }
    // A cylinder's round part is its cross-section: a thin post as tall as a big ball needs less.
    list.Clear();
    Add(MeshKind::Cylinder, {0, 0, -20}, {0.1f, 2, 0.1f});
    Add(MeshKind::Sphere, {3, 0, -20}, glm::vec3(2));
    Plan();
    ASSERT_EQ(plan.opaque.size(), 2u);
    EXPECT_EQ(plan.opaque[0].kind, MeshKind::Sphere);
    EXPECT_EQ(plan.opaque[0].detail, 0);
    EXPECT_EQ(plan.opaque[1].kind, MeshKind::Cylinder);
    EXPECT_EQ(plan.opaque[1].detail, kDetailLevels - 1);
    // Off the middle of the view a shape is drawn stretched: at the edge it is at least as
    // detailed, and just past a level's limit more detailed.
    for (float size : {0.3f, 0.6f, 0.77f, 1.0f, 1.5f}) {
        list.Clear();
        Add(MeshKind::Sphere, {0, 0, -10}, glm::vec3(size));
        Add(MeshKind::Sphere, {9, 0, -10}, glm::vec3(size), {1, 1, 1, 1}, "edge");
        Plan();
        ASSERT_EQ(plan.opaque.size(), 2u);
        const bool edgeFirst = *plan.opaque[0].texture == "edge";
        int middle = plan.opaque[edgeFirst ? 1 : 0].detail, edge = plan.opaque[edgeFirst ? 0 : 1].detail;
        if (size == 0.77f) EXPECT_LT(edge, middle);
        else EXPECT_LE(edge, middle) << size;
    }

    // Sized by the widest axis: a sphere squashed thin is as detailed as the round one.
    list.Clear();
    Add(MeshKind::Sphere, {0, 0, -40}, {1, 0.05f, 0.05f});
    Add(MeshKind::Sphere, {0, 0, -40}, glm::vec3(1));
    Add(MeshKind::Sphere, {0, 0, -40}, glm::vec3(0.05f));
    Plan();
    ASSERT_EQ(plan.opaque.size(), 2u);
    EXPECT_EQ(RoundSegments(plan.opaque[0].detail), 16);
    EXPECT_EQ(plan.opaque[0].count, 2u);
    EXPECT_EQ(plan.opaque[1].detail, kDetailLevels - 1);
}

TEST_F(DesktopMeshPlan, CullsOnlyFacesThatCannotShow) {
    struct Case {
        MeshKind kind;
        glm::vec3 at, size;
        glm::vec4 color;
        bool culled;
    };
    const Case cases[] = {
        {MeshKind::Box, {0, 0, -10}, glm::vec3(1), {1, 1, 1, 1}, true},
        {MeshKind::Sphere, {0, 0, -10}, glm::vec3(1), {1, 1, 1, 1}, true},
        {MeshKind::Capsule, {0, 0, -10}, glm::vec3(1), {1, 1, 1, 1}, true},
        {MeshKind::Cylinder, {0, 0, -10}, glm::vec3(1), {1, 1, 1, 1}, true},
        {MeshKind::Plane, {0, -1, -10}, glm::vec3(1), {1, 1, 1, 1}, false}, // one-sided sheets show both sides
        {MeshKind::Quad, {0, 0, -10}, glm::vec3(1), {1, 1, 1, 1}, false},
        {MeshKind::Box, {0, 0, 0}, glm::vec3(20), {1, 1, 1, 1}, false},     // a room round the camera
        {MeshKind::Box, {0, 0, -0.8f}, glm::vec3(1), {1, 1, 1, 1}, false},  // cut open by the near plane
        {MeshKind::Sphere, {0, 0, -10}, glm::vec3(1), {1, 1, 1, 0.5f}, false}, // blended: its far side shows through
    };
    for (const Case& c : cases) {
        list.Clear();
        Add(c.kind, c.at, c.size, c.color);
        Plan();
        const auto& batches = c.color.a < 1 ? plan.blended : plan.opaque;
        ASSERT_EQ(batches.size(), 1u) << int(c.kind);
        EXPECT_EQ(batches[0].cullFaces, c.culled) << "kind " << int(c.kind) << " at z " << c.at.z << " size " << c.size.x;
        EXPECT_FALSE(batches[0].mirrored);
    }
    // A mirrored culled mesh keeps its outside faces: the winding turns round with it.
    list.Clear();
    Add(MeshKind::Box, {0, 0, -10}, {-1, 1, 1});
    Plan();
    ASSERT_EQ(plan.opaque.size(), 1u);
    EXPECT_TRUE(plan.opaque[0].cullFaces);
    EXPECT_TRUE(plan.opaque[0].mirrored);
}

TEST_F(DesktopMeshPlan, OutlinedMeshesAlsoGetAPlainHull) {
    Add(MeshKind::Sphere, {0, 0, -10}, glm::vec3(1), {0, 1, 0, 1}, "crate", true);
    Add(MeshKind::Sphere, {2, 0, -10}, {-1, 1, 1}, {0, 1, 0, 1}, "", true);
    list.meshes.back().outlineColor = glm::vec4(NAN); // no hull for a broken colour, the mesh still drawn
    Add(MeshKind::Box, {-2, 0, -10}, {-1, 1, 1}, {0, 0, 1, 1}, "", true);
    Plan();
    ASSERT_EQ(plan.outlines.size(), 2u);
    for (const MeshBatch& b : plan.outlines) {
        EXPECT_TRUE(b.cullFaces);
        EXPECT_TRUE(b.texture->empty()) << "hulls are one flat colour";
        EXPECT_EQ(b.count, 1u);
        EXPECT_EQ(plan.instances[b.first].color, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(b.mirrored, b.kind == MeshKind::Box);
    }
    EXPECT_EQ(Drawn(), 5u);
}

TEST_F(DesktopMeshPlan, BlendedMeshesGoFarToNearSharingOnlyWithNeighbours) {
    Add(MeshKind::Sphere, {0, 0, -5}, glm::vec3(1), {1, 1, 1, 0.5f});
    Add(MeshKind::Sphere, {0, 0, -30}, glm::vec3(1), {1, 1, 1, 0.5f});
    Add(MeshKind::Box, {0, 0, -20}, glm::vec3(1), {1, 1, 1, 0.5f});
    Add(MeshKind::Sphere, {1, 0, -29}, glm::vec3(1), {1, 1, 1, 0.5f});
    Add(MeshKind::Box, {0, 0, -8}, glm::vec3(1), {1, 1, 1, 1}); // opaque: not among them
    Plan();
    ASSERT_EQ(plan.blended.size(), 3u);
    // Same detail for the two far spheres, so they share a draw; the box sits between them and the near one.
    EXPECT_EQ(Positions(plan.blended[0]), (std::vector<glm::vec3>{{0, 0, -30}, {1, 0, -29}}));
    EXPECT_EQ(Positions(plan.blended[1]), (std::vector<glm::vec3>{{0, 0, -20}}));
    EXPECT_EQ(Positions(plan.blended[2]), (std::vector<glm::vec3>{{0, 0, -5}}));
    EXPECT_EQ(plan.opaque.size(), 1u);
}

} // namespace
