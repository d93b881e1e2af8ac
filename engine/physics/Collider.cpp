/*
 * Describes the collider components to the type registry, giving each a name and the fields that
 * can be reached by name. The shapes name Collider as their base, so isTrigger is listed once.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Reflection.h"

namespace engine {

void Collider::Register(TypeRegistry& r) {
    // Fields of the base are found through it: each derived collider lists only its own.
    r.Add<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
}

void BoxCollider::Register(TypeRegistry& r) {
    r.Add<BoxCollider, Collider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

void SphereCollider::Register(TypeRegistry& r) {
    r.Add<SphereCollider, Collider>("SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

// CollectNavTriangles takes a direction outside 0 to 2 as 1, the Y axis.
void CapsuleCollider::Register(TypeRegistry& r) {
    r.Add<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

// CollectNavTriangles skips triangles whose indices fall outside vertices and ignores one or two
// left over at the end.
void MeshCollider::Register(TypeRegistry& r) {
    r.Add<MeshCollider, Collider>("MeshCollider")
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

} // namespace engine
