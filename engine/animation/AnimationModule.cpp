#include "engine/animation/Animator.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& r) {
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::PlayState);
    r.AddRecord<LegacyClip>("AnimationClip")
        .Field("name", &LegacyClip::name)
        .Field("length", &LegacyClip::length)
        .Field("loop", &LegacyClip::loop);
    r.Add<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", &Animation::PlayNamed)
        .Method("Stop", &Animation::Stop)
        .Method("Rewind", &Animation::Rewind);
}

void AddAnimationSystems(World& w) {
    if (!w.GetSystem<AnimatorSystem>()) w.AddSystem<AnimatorSystem>();
}

} // namespace engine
