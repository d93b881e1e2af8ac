#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << "x";
    EXPECT_NEAR(a.y, b.y, tol) << "y";
    EXPECT_NEAR(a.z, b.z, tol) << "z";
}

float DistanceToRay(const Ray& r, const glm::vec3& p) {
    glm::vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Project::Reset();
        Screen::SetSize(1280, 720);
        GameObject* o = world.CreateObject("Camera");
        o->transform()->SetPosition({1, 2, -3});
        o->transform()->SetEulerAngles({20, 30, 0});
        cam = o->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::SetSize(1920, 1080);
        Project::Reset();
    }
    World world;
    Camera* cam = nullptr;
};

} // namespace

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        Ray r = cam->ScreenPointToRay({640, 360, 0});
        ExpectNear(r.direction, cam->transform()->forward());
        ExpectNear(r.origin, cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        // Bad input reads as the centre, never as NaN.
        Ray bad = cam->ScreenPointToRay({std::numeric_limits<float>::quiet_NaN(), 360, 0});
        ExpectNear(bad.direction, r.direction);
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndFieldOfViewIsVertical) {
    cam->transform()->SetPosition({0, 0, 0});
    cam->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    // A point up and to the right of a camera looking along +Z.
    glm::vec3 s = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(s.x, 640);
    EXPECT_GT(s.y, 360);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // The top edge of the screen is half the vertical field of view up.
    Ray top = cam->ScreenPointToRay({640, 720, 0});
    EXPECT_NEAR(Angle(top.direction, glm::vec3(0, 0, 1)), 30.0f, 1e-2f);
    EXPECT_GT(top.direction.y, 0);
    Ray left = cam->ScreenPointToRay({0, 360, 0});
    EXPECT_LT(left.direction.x, 0);
    // Orthographic: the top edge is orthographicSize up, rays stay parallel.
    cam->orthographic = true;
    ExpectNear(cam->ScreenToWorldPoint({640, 720, 5}), {0, 5, 5});
    ExpectNear(cam->ScreenPointToRay({0, 0, 0}).direction, {0, 0, 1});
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    const glm::vec3 points[] = {{0, 0, 5}, {4, -1, 12}, {-6, 3, 2}, {1, 2, 40}, {-2, 5, 8}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const glm::vec3& p : points) {
            SCOPED_TRACE(std::string(ortho ? "ortho " : "persp ") + std::to_string(p.x) + "," + std::to_string(p.y) +
                         "," + std::to_string(p.z));
            glm::vec3 s = cam->WorldToScreenPoint(p);
            float along = glm::dot(p - cam->transform()->position(), cam->transform()->forward());
            EXPECT_NEAR(s.z, along, 1e-3f);
            Ray r = cam->ScreenPointToRay(s);
            EXPECT_LT(DistanceToRay(r, p), 2e-3f);
            EXPECT_GT(glm::dot(p - r.origin, r.direction), 0) << "the point lies ahead on the ray";
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
            // The matrices the renderer uses agree with the conversions.
            glm::vec4 clip = cam->viewProjectionMatrix() * glm::vec4(p, 1);
            glm::vec3 vp = cam->WorldToViewportPoint(p);
            EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, vp.x, 1e-3f);
            EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, vp.y, 1e-3f);
            glm::vec4 view = cam->worldToCameraMatrix() * glm::vec4(p, 1);
            EXPECT_NEAR(view.z, -along, 1e-3f) << "view space looks down -Z";
        }
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr); // the fixture camera is untagged
    GameObject* a = world.CreateObject("A");
    a->tag = "MainCamera";
    Camera* ca = a->AddComponent<Camera>();
    GameObject* b = world.CreateObject("B");
    b->tag = "MainCamera";
    Camera* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cb);
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    ca->SetEnabled(true);
    EXPECT_EQ(Camera::main(), ca);
    world.Destroy(a);
    EXPECT_EQ(Camera::main(), nullptr); // hidden at once, not handed out while pending
    world.Frame(1 / 60.f);
    b->SetActive(true);
    EXPECT_EQ(Camera::main(), cb);
    ca = nullptr;
    // Renderer order is by depth.
    cb->depth = 5;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], cam);
    EXPECT_EQ(all[1], cb);
}

namespace {

class FollowCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        FollowCamera::obstacleProbe = nullptr;
        target = world.CreateObject("Cat")->transform();
        target->SetPosition({2, 0, 3});
        rig = world.CreateObject("Rig")->AddComponent<FollowCamera>();
        rig->target = target;
        rig->distance = 4;
        rig->height = 1.5f;
        world.Frame(1 / 60.f); // snaps behind the target
    }
    void TearDown() override { FollowCamera::obstacleProbe = nullptr; }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) world.Frame(1 / 60.f);
    }
    glm::vec3 Desired() const { return rig->pivot() - target->forward() * rig->distance; }

    World world;
    Transform* target = nullptr;
    FollowCamera* rig = nullptr;
};

} // namespace

TEST_F(FollowCameraTest, ConvergesBehindATurnedTarget) {
    Transform* cam = rig->transform();
    ExpectNear(cam->position(), {2, 1.5f, -1});
    ExpectNear(cam->forward(), {0, 0, 1});

    // The cat's input turns the target (yaw and pitch down) and moves it.
    target->SetEulerAngles({20, 90, 0});
    target->SetPosition({5, 0, 3});
    world.Frame(1 / 60.f);
    EXPECT_GT(glm::distance(cam->position(), Desired()), 1.0f) << "damped, not rigid";
    Run(2.0f);
    ExpectNear(cam->position(), Desired(), 0.01f);
    ExpectNear(cam->forward(), target->forward(), 0.01f);
    EXPECT_GT(cam->position().y, rig->pivot().y) << "pitched down: the camera rises behind";

    // Without pitch following the camera stays level.
    rig->followPitch = false;
    Run(2.0f);
    EXPECT_NEAR(cam->forward().y, 0.0f, 1e-3f);
    ExpectNear(cam->position(), rig->pivot() - glm::vec3(1, 0, 0) * rig->distance, 0.01f);
}

TEST_F(FollowCameraTest, PullsInAtOnceBeforeAWallAndEasesBackOut) {
    Transform* cam = rig->transform();
    // A wall across the world behind the pivot, `wall` from it.
    float wall = 1.5f;
    int centreRays = 0;
    FollowCamera::obstacleProbe = [&](glm::vec3 o, glm::vec3 d, float max) -> std::optional<float> {
        if (glm::distance(d, glm::vec3(0, 0, -1)) < 1e-4f && glm::distance(o, rig->pivot()) < 1e-4f) {
            ++centreRays;
            EXPECT_NEAR(max, rig->distance + rig->cameraRadius, 1e-4f);
        }
        float planeZ = rig->pivot().z - wall;
        if (std::abs(d.z) < 1e-6f) return std::nullopt;
        float t = (planeZ - o.z) / d.z;
        return t > 0 && t <= max ? std::optional<float>(t) : std::nullopt;
    };
    world.Frame(1 / 60.f);
    EXPECT_EQ(centreRays, 1) << "the arm itself is probed once a frame";
    EXPECT_NEAR(glm::distance(cam->position(), rig->pivot()), 1.5f - rig->cameraRadius, 1e-3f);

    // A wall right at the pivot: minDistance would put the camera behind it, out of sight of the
    // target, so the camera stays on the target's side.
    wall = 0.05f;
    world.Frame(1 / 60.f);
    EXPECT_LE(glm::distance(cam->position(), rig->pivot()), 0.05f);
    // A wall just beyond minDistance, the target in view: pulled in to minDistance, no closer.
    wall = 0.4f;
    Run(3.0f);
    EXPECT_NEAR(glm::distance(cam->position(), rig->pivot()), rig->minDistance, 1e-3f);

    // A per-rig probe wins over the shared one; the wall is gone.
    rig->probe = [](glm::vec3, glm::vec3, float) -> std::optional<float> { return std::nullopt; };
    world.Frame(1 / 60.f);
    float d1 = glm::distance(cam->position(), rig->pivot());
    EXPECT_LT(d1, 1.0f) << "eases out instead of popping";
    Run(3.0f);
    EXPECT_NEAR(glm::distance(cam->position(), rig->pivot()), rig->distance, 1e-2f);

    // No hook at all: never pulled in.
    rig->probe = nullptr;
    FollowCamera::obstacleProbe = nullptr;
    Run(0.5f);
    EXPECT_NEAR(glm::distance(cam->position(), rig->pivot()), rig->distance, 1e-3f);
}

TEST_F(FollowCameraTest, ShakeIsAddedOnTopAndNeverAccumulates) {
    Transform* cam = rig->transform();
    const glm::vec3 restPos = cam->position();
    const glm::quat restRot = cam->rotation();
    rig->shakePosition = {0.3f, -0.1f, 0};
    rig->shakeRotation = {0, 0, 5};
    for (int i = 0; i < 60; ++i) {
        world.Frame(1 / 60.f);
        ExpectNear(rig->rigPosition(), restPos, 1e-4f);
        ExpectNear(cam->position(), restPos + restRot * glm::vec3(0.3f, -0.1f, 0), 1e-4f);
    }
    EXPECT_NEAR(Angle(cam->rotation(), restRot), 5.0f, 1e-2f);
    rig->shakePosition = glm::vec3(0);
    rig->shakeRotation = glm::vec3(0);
    world.Frame(1 / 60.f);
    ExpectNear(cam->position(), restPos, 1e-4f);
    EXPECT_LT(Angle(cam->rotation(), restRot), 1e-2f);

    // An impulse lasts one pose.
    rig->AddShakeOffset({0, 0.5f, 0});
    world.Frame(1 / 60.f);
    ExpectNear(cam->position(), restPos + glm::vec3(0, 0.5f, 0), 1e-4f);
    world.Frame(1 / 60.f);
    ExpectNear(cam->position(), restPos, 1e-4f);

    // Losing the target leaves the camera where it is.
    world.Destroy(target->gameObject());
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    ExpectNear(cam->position(), restPos, 1e-4f);
}

// Scene data wires a chase: the agent walks to the cat and the main camera trails it.
TEST(NavCameraScene, AgentAndRigFromSceneData) {
    Project::Reset();
    RegisterEngineTypes(TypeRegistry::Get());
    World world;
    AddNavSystems(world);
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/nav/chase.yaml");
    auto* granny = world.FindByPath("Granny")->GetComponent<NavMeshAgent>();
    Transform* cat = world.FindByPath("Cat")->transform();
    ASSERT_NE(granny, nullptr);
    EXPECT_FLOAT_EQ(world.GetSystem<NavMeshSystem>()->Settings().agentRadius, 0.25f);
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->fieldOfView, 50.0f);
    auto* rig = main->GetComponent<FollowCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->target.Get(), cat);

    world.Frame(1 / 60.f);
    ASSERT_TRUE(granny->SetDestination(cat->position()));
    for (int i = 0; i < 8 * 60; ++i) world.Frame(1 / 60.f);
    EXPECT_NEAR(glm::distance(granny->transform()->position(), cat->position()), 0.5f, 0.05f);
    EXPECT_GT(glm::dot(granny->transform()->forward(), Normalize(cat->position() - glm::vec3(-4, 0, -4))), 0.99f);
    ExpectNear(main->transform()->position(), rig->pivot() - cat->forward() * 3.0f, 0.01f);
    // The cat is in the middle of the picture.
    glm::vec3 s = main->WorldToScreenPoint(rig->pivot());
    EXPECT_NEAR(s.x, main->pixelWidth() * 0.5f, 0.5f);
    EXPECT_NEAR(s.y, main->pixelHeight() * 0.5f, 0.5f);
    Project::Reset();
}
