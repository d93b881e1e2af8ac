/*
 * Registers the two camera component types with the type registry; the module adds no systems to a
 * world.
 */
#include "engine/render/RenderModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) {
    Camera::Register(r);
    FollowCamera::Register(r);
}

void AddRenderSystems(World&) {}

} // namespace engine
