/*
 * Checks transform poses and the object hierarchy: changing parents, turning and looking, and
 * finding objects by path or name. Each test builds its own World, so none depends on another.
 * Expected poses follow one convention: a yaw of 90 degrees turns forward from +Z to +X.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Rotations leave small rounding errors, so vectors are compared per axis within 1e-4, and a
// failure names the axis.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-4) << "y";
    EXPECT_NEAR(a.z, b.z, 1e-4) << "z";
}
} // namespace

TEST(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    World world;
    auto* parent = world.CreateObject("Parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale(glm::vec3(2));
    auto* child = world.CreateObject("Child")->transform();
    child->SetPosition({0, 0, 5});

    // With true the world pose is kept, so the local values must change: under a parent scaled by
    // 2, the child's local scale becomes 0.5.
    child->SetParent(parent, true);
    ExpectNear(child->position(), {0, 0, 5});
    ExpectNear(child->lossyScale(), {1, 1, 1});
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), child);
    // An index past the end or below zero gives null.
    EXPECT_EQ(parent->GetChild(1), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
    // The child has left the scene's list of roots, and only Parent remains.
    EXPECT_EQ(world.ActiveScene()->Roots().size(), 1u);

    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {0, 0, 5});
    auto* local = world.CreateObject("Local")->transform();
    local->SetLocalPosition({0, 0, 1});
    // With false the local values are kept and read in the parent's space: x is 10 + 2 * 1 = 12.
    local->SetParent(parent, false);
    ExpectNear(local->position(), {12, 0, 0}); // +Z turned to +X, scaled by 2

    // A transform cannot become its own descendant.
    parent->SetParent(local, true);
    // The request is ignored and parent stays a root, because local is already its child.
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(TransformTest, DirectionsLookAtAndRotate) {
    World world;
    auto* t = world.CreateObject("T")->transform();
    t->SetEulerAngles({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->right(), {0, 0, -1});
    ExpectNear(t->up(), {0, 1, 0});

    t->SetPosition({0, 0, 0});
    t->LookAt(glm::vec3(0, 0, -10));
    ExpectNear(t->forward(), {0, 0, -1});
    t->LookAt(glm::vec3(0, 0, 0)); // onto itself: unchanged, never NaN
    ExpectNear(t->forward(), {0, 0, -1});

    // glm takes w first, so this is the identity rotation.
    t->SetRotation(glm::quat(1, 0, 0, 0));
    t->Rotate({90, 0, 0}); // pitch down in its own frame
    ExpectNear(t->forward(), {0, -1, 0});
    t->SetEulerAngles({0, 90, 0});
    t->Rotate({90, 0, 0}, Space::Self); // about its own right (world -Z)
    ExpectNear(t->forward(), {0, -1, 0});
    t->SetEulerAngles({0, 90, 0});
    t->Rotate({90, 0, 0}, Space::World); // about world X: forward (+X) stays
    ExpectNear(t->forward(), {1, 0, 0});

    t->SetPosition(glm::vec3(std::nanf("")));
    // The position was the origin before the NaN call and must read as the origin after it.
    ExpectNear(t->position(), {0, 0, 0});
}

TEST(TransformTest, FindByPathAndSiblings) {
    World world;
    auto* root = world.CreateObject("Canvas");
    auto* panel = world.CreateObject("Panel", root->transform());
    world.CreateObject("Bar", panel->transform());
    world.CreateObject("Other", root->transform());
    // Transform::Find takes a path below the transform itself, while World::FindByPath starts with
    // the root's name.
    EXPECT_EQ(root->transform()->Find("Panel/Bar")->gameObject()->name, "Bar");
    EXPECT_EQ(root->transform()->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(world.FindByPath("Canvas/Panel/Bar")->Path(), "Canvas/Panel/Bar");
    panel->SetActive(false);
    EXPECT_NE(world.FindByPath("Canvas/Panel/Bar"), nullptr); // paths find hidden objects
    // Bar was never switched off itself. It counts as inactive because its parent Panel is.
    EXPECT_EQ(world.Find("Bar"), nullptr);                     // names find active ones only
    panel->transform()->SetAsLastSibling();
    // The children were Panel, Other and are now Other, Panel.
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name, "Panel");
}
