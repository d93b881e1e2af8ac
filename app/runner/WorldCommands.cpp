#include <algorithm>
#include <cmath>

#include "app/runner/Runner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "game/world/PlayerDetection.h"
#include "game/world/ThirdPersonController.h"

namespace app {

namespace {

// Middle of the object's colliders (its own and its children's), else its position.
glm::vec3 AimCentre(engine::GameObject& o) {
    bool any = false;
    engine::Bounds all;
    for (engine::Collider* c : o.GetComponentsInChildren<engine::Collider>()) {
        if (!c->IsSimulated()) continue;
        engine::Bounds b = c->bounds();
        if (!any) all = b;
        all.min = glm::min(all.min, b.min);
        all.max = glm::max(all.max, b.max);
        any = true;
    }
    return any ? all.center() : o.transform()->position();
}

} // namespace

void AddWorldCommands(Runner& r) {
    r.Add("aim", 1, 1, "aim PATH", [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
        engine::GameObject* o = RequireObject(r, at, a[0]);
        engine::Camera* cam = engine::Camera::main();
        if (!cam) Runner::Fail(at, "a main camera to aim with", "none");
        auto* rig = cam->GetComponent<engine::FollowCamera>();
        // The rig looks along its target's forward: turning the target turns the aim.
        engine::Transform* turn = rig && rig->target ? rig->target.Get() : cam->transform();
        game::PlayerDetection* pd = game::PlayerDetection::instance.Get();
        glm::vec3 centre = AimCentre(*o);
        // The camera moves with the target's turn, so close in on the direction a few times.
        for (int i = 0; i < 12; ++i) {
            glm::vec3 origin = cam->transform()->position();
            if (pd) {
                bool detecting = pd->isdetect;
                if (auto ray = pd->AimRay(detecting)) origin = ray->origin;
            }
            glm::vec3 dir = centre - origin;
            if (!engine::IsFinite(dir) || glm::dot(dir, dir) < 1e-8f)
                Runner::Fail(at, "the camera away from " + a[0], "the camera at its centre");
            glm::vec3 d = glm::normalize(dir);
            // The cat's controller owns its camera target's angles: turn those, or it turns back.
            // Angles straight from the direction, so looking backwards never reads as a flip.
            if (auto* cat = turn->GetComponentInParent<game::ThirdPersonController>()) {
                float yaw = glm::degrees(std::atan2(d.x, d.z));
                float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
                cat->SetCameraTargetAngles(yaw, pitch);
            } else {
                turn->SetRotation(engine::LookRotation(d));
            }
            if (rig) rig->Snap();
            r.Frames(1);
        }
        r.Frames(1);
    });
    r.Add("press", 1, 1, "press PATH", [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
        engine::GameObject* o = RequireObject(r, at, a[0]);
        engine::Camera* cam = engine::Camera::main();
        if (!cam) Runner::Fail(at, "a main camera to press through", "none");
        glm::vec3 p = cam->WorldToScreenPoint(AimCentre(*o));
        if (!engine::IsFinite(p) || p.z <= 0) Runner::Fail(at, a[0] + " in front of the camera", "behind it");
        // A left click at its screen point, through the same pointer path as the mouse.
        engine::Input::BeginFrame();
        engine::Input::SetMouse(glm::vec2(p), true);
        r.Frames(1);
        engine::Input::BeginFrame();
        engine::Input::SetMouse(glm::vec2(p), false);
        r.Frames(1);
        engine::Input::BeginFrame();
    });
}

} // namespace app
