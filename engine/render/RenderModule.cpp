#include "engine/render/RenderModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) {
    r.Add<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("backgroundColor", &Camera::backgroundColor);
    r.Add<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("offset", &FollowCamera::offset)
        .Field("followPitch", &FollowCamera::followPitch)
        .Field("positionDamping", &FollowCamera::positionDamping)
        .Field("rotationDamping", &FollowCamera::rotationDamping)
        .Field("cameraRadius", &FollowCamera::cameraRadius)
        .Field("minDistance", &FollowCamera::minDistance)
        .Field("pullOutDamping", &FollowCamera::pullOutDamping)
        .Field("shakePosition", &FollowCamera::shakePosition)
        .Field("shakeRotation", &FollowCamera::shakeRotation)
        .Method("Snap", &FollowCamera::Snap);
}

void AddRenderSystems(World&) {}

} // namespace engine
