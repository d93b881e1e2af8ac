/*
 * Supplies the effects module's two start-up steps: one describes particle, renderer and outline
 * types to the type registry, the other puts the particle stepping system into a world. The steps
 * share no state: the first touches only the registry, the second only the world.
 */
#include "engine/effects/EffectsModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"

namespace engine {

// Renderers and outlines register here too: the render module belongs to the camera code.
void RegisterEffectsTypes(TypeRegistry& r) {
    ParticleSystem::Register(r);

    r.AddEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box},
                                     {"Sphere", MeshKind::Sphere},
                                     {"Capsule", MeshKind::Capsule},
                                     {"Cylinder", MeshKind::Cylinder},
                                     {"Plane", MeshKind::Plane},
                                     {"Quad", MeshKind::Quad},
                                     {"Compound", MeshKind::Compound}});
    Renderer::Register(r);
    MeshRenderer::Register(r);
    SkinnedMeshRenderer::Register(r);

    r.AddEnum<OutlineMode>("OutlineMode", {{"OutlineAll", OutlineMode::OutlineAll},
                                           {"OutlineVisible", OutlineMode::OutlineVisible},
                                           {"OutlineHidden", OutlineMode::OutlineHidden},
                                           {"OutlineAndSilhouette", OutlineMode::OutlineAndSilhouette},
                                           {"SilhouetteOnly", OutlineMode::SilhouetteOnly}});
    Outline::Register(r);
}

// Calling this again for the same world adds nothing. One instance is enough because GetSystem
// returns the first match: particle systems would enlist only there, and a second instance would
// step an empty set.
void AddEffectsSystems(World& w) {
    if (!w.GetSystem<ParticleSystemSystem>()) w.AddSystem<ParticleSystemSystem>();
}

} // namespace engine
