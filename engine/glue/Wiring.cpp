// Hooks between engine layers that must not know each other directly: the UI's
// pointer-on-3D picker and the camera rig's wall probes all go through physics.
#include "engine/glue/Modules.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/EventSystem.h"

namespace engine {

GameObject* PickWorldObject(glm::vec2 screenPos) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay({screenPos.x, screenPos.y, 0});
    auto hit = Physics::Raycast(ray.origin, ray.direction, cam->farClipPlane);
    return hit && hit->collider ? hit->collider->gameObject() : nullptr;
}

// What the camera keeps out of: the level and its furniture. Things that move about (items
// on bodies, characters on controllers or agents) may pass in front of it.
bool IsCameraWall(const Collider* c) {
    if (!c || !c->gameObject()) return false;
    if (c->attachedRigidbody() || c->ShapeKind() == Collider::Kind::Controller) return false;
    for (const GameObject* o = c->gameObject(); o; o = o->parent())
        if (o->GetComponent<NavMeshAgent>()) return false;
    return true;
}

std::optional<float> ProbeCameraObstacle(glm::vec3 origin, glm::vec3 dir, float maxDistance) {
    // The ray starts inside the followed character: skip whatever belongs to the hierarchy it starts in.
    std::optional<float> nearest;
    for (auto& hit : Physics::RaycastAll(origin, dir, maxDistance, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore)) {
        if (hit.distance < 1e-4f || !IsCameraWall(hit.collider)) continue;
        if (!nearest || hit.distance < *nearest) nearest = hit.distance;
    }
    return nearest;
}

bool CameraInsideWall(glm::vec3 point, float radius) {
    for (Collider* c : Physics::OverlapSphere(point, radius, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        if (IsCameraWall(c)) return true;
    return false;
}

void WireEngineSystems(World& world) {
    if (auto* events = world.GetSystem<EventSystem>()) events->worldPicker = PickWorldObject;
    if (!FollowCamera::obstacleProbe) FollowCamera::obstacleProbe = ProbeCameraObstacle;
    if (!FollowCamera::insideProbe) FollowCamera::insideProbe = CameraInsideWall;
}

} // namespace engine
