#include "engine/effects/EffectsModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"

namespace engine {

// Renderers and outlines register here too: the render module belongs to the camera code.
void RegisterEffectsTypes(TypeRegistry& r) {
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::StopEmitting)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);

    r.AddEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box},
                                     {"Sphere", MeshKind::Sphere},
                                     {"Capsule", MeshKind::Capsule},
                                     {"Cylinder", MeshKind::Cylinder},
                                     {"Plane", MeshKind::Plane},
                                     {"Quad", MeshKind::Quad},
                                     {"Compound", MeshKind::Compound}});
    r.Add<Renderer>("Renderer")
        .Field("mesh", &Renderer::mesh)
        .Field("meshName", &Renderer::meshName)
        .Field("meshSize", &Renderer::meshSize)
        .Field("materials", &Renderer::materials)
        .Field("hasColorOverride", &Renderer::hasColorOverride)
        .Field("colorOverride", &Renderer::colorOverride)
        .Method("SetMaterial", &Renderer::SetMaterial);
    r.Add<MeshRenderer, Renderer>("MeshRenderer");
    r.Add<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer");

    r.AddEnum<OutlineMode>("OutlineMode", {{"OutlineAll", OutlineMode::OutlineAll},
                                           {"OutlineVisible", OutlineMode::OutlineVisible},
                                           {"OutlineHidden", OutlineMode::OutlineHidden},
                                           {"OutlineAndSilhouette", OutlineMode::OutlineAndSilhouette},
                                           {"SilhouetteOnly", OutlineMode::SilhouetteOnly}});
    r.Add<Outline>("Outline")
        .Field("mode", &Outline::mode)
        .Field("outlineColor", &Outline::outlineColor)
        .Field("outlineWidth", &Outline::outlineWidth);
}

void AddEffectsSystems(World& w) {
    if (!w.GetSystem<ParticleSystemSystem>()) w.AddSystem<ParticleSystemSystem>();
}

} // namespace engine
