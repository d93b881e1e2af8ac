/*
 * Registers the animation components and the clip record with the type registry, and adds the one
 * system that advances both, unless the world already has it.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& r) {
    Animator::Register(r);
    r.AddRecord<LegacyClip>("AnimationClip")
        .Field("name", &LegacyClip::name)
        .Field("length", &LegacyClip::length)
        .Field("loop", &LegacyClip::loop);
    Animation::Register(r);
}

void AddAnimationSystems(World& w) {
    if (!w.GetSystem<AnimatorSystem>()) w.AddSystem<AnimatorSystem>();
}

} // namespace engine
