// The aim's reach with the camera where the rig puts it: a player who turns the view can
// aim at an item on the floor up to 2 m before the cat, and at the granny (red crosshair,
// item in the paw) out to a good throw.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "app/GameHost.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Widgets.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"
#include "game/world/ThirdPersonController.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class AimReachTest : public testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("reach-" + std::to_string(::getpid()));
        fs::remove_all(data);
        app::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.seed = 1;
        o.scene = 2; // the home: the cat starts in the open middle of the living room
        // A later run: past the opening cut-scene and the onboarding.
        engine::Prefs::Open(o.dataDir);
        engine::Prefs::SetInt("StartCut", 1);
        engine::Prefs::SetInt("FirstOpen", 1);
        engine::Prefs::Close();
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->Start());
        world = &host->World();
        world->Frame(1.0f / 60.0f);
        cat = world->Find("Cat");
        ASSERT_NE(cat, nullptr);
        ctrl = cat->GetComponent<game::ThirdPersonController>();
        pd = cat->GetComponent<game::PlayerDetection>();
        rig = Camera::main()->gameObject()->GetComponent<FollowCamera>();
        ASSERT_TRUE(ctrl && pd && rig);
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(data);
    }
    // Looks round toward `at` (yaw within 20 degrees, any pitch the cat allows) until `hit` holds.
    bool CanAim(glm::vec3 at, const std::function<bool()>& hit) {
        glm::vec3 d = at - cat->transform()->position();
        float yaw0 = glm::degrees(std::atan2(d.x, d.z));
        for (float dy = -20; dy <= 20; dy += 2)
            for (float pitch = -30; pitch <= 70; pitch += 2) {
                ctrl->SetCameraTargetAngles(yaw0 + dy, pitch);
                rig->Snap();
                world->Frame(1.0f / 60.0f);
                if (hit()) return true;
            }
        return false;
    }
    void Place(const char* name, glm::vec3 p) {
        GameObject* o = world->Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->transform()->SetPosition(p);
        world->Frame(1.0f / 60.0f);
    }

    fs::path data;
    std::unique_ptr<app::GameHost> host;
    World* world = nullptr;
    GameObject* cat = nullptr;
    game::ThirdPersonController* ctrl = nullptr;
    game::PlayerDetection* pd = nullptr;
    FollowCamera* rig = nullptr;
};

} // namespace

TEST_F(AimReachTest, ItemsBeforeTheCatAndTheGrannyAtThrowingDistance) {
    GameObject* vase = world->Find("Vase 1");
    ASSERT_NE(vase, nullptr);
    const glm::vec3 catAt = cat->transform()->position();
    // On the floor straight ahead, and off to the right and the left.
    for (glm::vec3 offset : {glm::vec3(0, 0, 0.6f), glm::vec3(0, 0, 1.2f), glm::vec3(0, 0, 2.0f),
                             glm::vec3(1.0f, 0, 1.2f), glm::vec3(-1.0f, 0, 1.2f)}) {
        Place("Vase 1", catAt + offset + glm::vec3(0, 0.25f, 0));
        cat->transform()->SetPosition(catAt);
        EXPECT_TRUE(CanAim(vase->transform()->position(), [&] { return pd->ItemPiked.Get() == vase->transform(); }))
            << "the vase at (" << offset.x << ", " << offset.z << ") from the cat";
    }

    // With an item in the paw the crosshair turns red on her, near and far.
    Place("Vase 1", catAt + glm::vec3(0, 0.25f, 1.0f));
    ASSERT_TRUE(CanAim(vase->transform()->position(), [&] { return pd->ItemPiked.Get() == vase->transform(); }));
    pd->PikBox();
    world->Frame(1.0f / 60.0f);
    ASSERT_TRUE(pd->ispikItem);
    // She wanders in a later run: stopped where she is put, as the settings panel stops her.
    game::Granny* granny = game::Granny::instance.Get();
    ASSERT_NE(granny, nullptr);
    granny->SetGrannyState(false);
    for (float dist : {1.5f, 3.0f, 5.0f, 6.5f}) {
        Place("Granny", catAt + glm::vec3(0, 0, dist));
        cat->transform()->SetPosition(catAt);
        EXPECT_TRUE(CanAim(catAt + glm::vec3(0, 0.8f, dist), [&] {
            return pd->Crosshair && pd->Crosshair->color.r > 0.9f && pd->Crosshair->color.g < 0.1f;
        })) << "the granny " << dist << " m away";
    }
}
