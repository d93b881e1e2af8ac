/*
 * Plays a randomly picked clip through the AudioSource found on its own object, and publishes the
 * component through a static instance that Awake sets.
 */
#include "game/world/GrannyHitRandomSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"

namespace game {

engine::Ref<GrannyHitRandomSound> GrannyHitRandomSound::instance;

void GrannyHitRandomSound::Register(engine::TypeRegistry& r) {
    r.Add<GrannyHitRandomSound>("GrannyHitRandomSound")
        .Field("audioClips", &GrannyHitRandomSound::audioClips)
        .Method("PlayRandomHitSound", &GrannyHitRandomSound::PlayRandomHitSound);
}

void GrannyHitRandomSound::Awake() { instance = this; }

void GrannyHitRandomSound::Start() { audioSource = GetComponent<engine::AudioSource>(); }

void GrannyHitRandomSound::PlayRandomHitSound() {
    // With no clips there is no index to pick, so the call ends before the source or its current
    // clip is touched.
    if (audioClips.empty()) return;
    // A hit in the very first frame comes before Start.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) return;
    int pick = engine::Random::Range(0, int(audioClips.size()));
    audioSource->clip = audioClips[size_t(pick)];
    audioSource->Play();
}

} // namespace game
