/*
 * Registers the audio component types and adds the audio system to a world that does not have one
 * yet.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
    AudioListener::Register(r);
    AudioSource::Register(r);
}

void AddAudioSystems(World& w) {
    if (!w.GetSystem<AudioSystem>()) w.AddSystem<AudioSystem>();
}

} // namespace engine
