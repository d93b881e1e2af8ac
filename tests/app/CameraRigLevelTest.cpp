// The follow camera in the real levels: at every spot the cat can stand near a wall or
// furniture, looking every way, the camera is never inside a wall and the cat stays in view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/GameHost.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Scene.h"
#include "game/world/ThirdPersonController.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The level and its furniture: not the cat, the granny or the items, nor the invisible
// boundary above the walls (it hides nothing).
bool Solid(const Collider* c) {
    if (!c || !c->gameObject() || c->isTrigger) return false;
    if (c->gameObject()->layer == LayerMask::NameToLayer("Ignore Raycast")) return false;
    if (c->attachedRigidbody() || c->ShapeKind() == Collider::Kind::Controller) return false;
    for (const GameObject* o = c->gameObject(); o; o = o->parent())
        if (o->name == "Granny" || o->name == "Cat" || o->GetComponent<NavMeshAgent>()) return false;
    return true;
}

bool InsideSolid(glm::vec3 p, float radius) {
    for (Collider* c : Physics::OverlapSphere(p, radius, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        if (Solid(c)) return true;
    return false;
}

// The solid thing on the segment, if any (its name, for the report).
std::string SolidBetween(glm::vec3 a, glm::vec3 b) {
    float len = glm::distance(a, b);
    if (len < 1e-4f) return "";
    for (auto& hit : Physics::RaycastAll(a, (b - a) / len, len, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        if (Solid(hit.collider)) return hit.collider->gameObject()->Path();
    return "";
}

std::string At(const char* level, glm::vec2 spot, float yaw, float pitch) {
    std::ostringstream s;
    s << level << " at (" << spot.x << ", " << spot.y << ") yaw " << yaw << " pitch " << pitch;
    return s.str();
}

struct Level {
    const char* name;
    int index;
    float half; // the floor's half size
};

void WalkTheRig(const Level& level) {
    {
        fs::path data = fs::temp_directory_path() / ("rig-" + std::to_string(::getpid()) + "-" + level.name);
        fs::remove_all(data);
        app::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.seed = 1;
        o.scene = level.index;
        // A later run: past the opening cut-scene and the onboarding.
        engine::Prefs::Open(o.dataDir);
        engine::Prefs::SetInt("StartCut", 1);
        engine::Prefs::SetInt("FirstOpen", 1);
        engine::Prefs::Close();
        app::GameHost host(o);
        ASSERT_TRUE(host.Start()) << level.name;
        SCOPED_TRACE(level.name);
        World& world = host.World();
        world.Frame(1.0f / 60.0f);
        GameObject* cat = world.Find("Cat");
        ASSERT_NE(cat, nullptr);
        auto* ctrl = cat->GetComponent<game::ThirdPersonController>();
        Camera* cam = Camera::main();
        ASSERT_TRUE(ctrl && cam);
        auto* rig = cam->gameObject()->GetComponent<FollowCamera>();
        ASSERT_NE(rig, nullptr);
        const float nearMargin = 0.5f * cam->nearClipPlane; // well inside the near plane

        int spots = 0, poses = 0, failures = 0;
        for (float x = -level.half; x <= level.half; x += 0.6f)
            for (float z = -level.half; z <= level.half; z += 0.6f) {
                // Where the cat fits on the floor, with a wall or furniture close by.
                glm::vec3 feet(x, 0.0f, z);
                if (InsideSolid(feet + glm::vec3(0, 0.35f, 0), 0.3f)) continue;
                if (!InsideSolid(feet + glm::vec3(0, 0.8f, 0), 1.2f)) continue;
                ++spots;
                cat->transform()->SetPosition(feet);
                for (float yaw = 0; yaw < 360; yaw += 45)
                    for (float pitch : {-30.0f, 10.0f, 40.0f, 70.0f}) {
                        ctrl->SetCameraTargetAngles(yaw, pitch);
                        rig->Snap();
                        rig->LateUpdate();
                        ++poses;
                        glm::vec3 eye = cam->transform()->position();
                        bool inside = InsideSolid(eye, nearMargin);
                        // Hidden: neither its back, its middle nor its head can be seen.
                        std::string low = SolidBetween(eye, feet + glm::vec3(0, 0.25f, 0));
                        std::string high = SolidBetween(eye, feet + glm::vec3(0, 0.55f, 0));
                        bool hidden = !low.empty() && !high.empty() &&
                                      !SolidBetween(eye, feet + glm::vec3(0, 0.45f, 0)).empty();
                        if ((inside || hidden) && ++failures <= 10)
                            ADD_FAILURE() << At(level.name, {x, z}, yaw, pitch) << ": camera at (" << eye.x << ", "
                                          << eye.y << ", " << eye.z << ")" << (inside ? " inside a wall" : "")
                                          << (hidden ? " the cat hidden by " + low + " and " + high : "");
                    }
            }
        EXPECT_GT(spots, 50) << level.name << ": the walk found its tight spots";
        EXPECT_EQ(failures, 0) << level.name << ": of " << poses << " poses";
        fs::remove_all(data);
    }
}

} // namespace

TEST(CameraRigInLevels, Home) { WalkTheRig({"home", 2, 10.2f}); }
TEST(CameraRigInLevels, Office) { WalkTheRig({"office", 3, 10.2f}); }
TEST(CameraRigInLevels, Outdoor) { WalkTheRig({"outdoor", 4, 11.2f}); }
