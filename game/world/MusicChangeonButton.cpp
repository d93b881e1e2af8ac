/*
 * Plays one track from a list on the object's audio source and moves through the list in a circle.
 * Start and ChangeMusic both go through PlayTrack, which checks the index and the source before
 * playing.
 */
#include "game/world/MusicChangeonButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

void MusicChangeonButton::Register(engine::TypeRegistry& r) {
    r.Add<MusicChangeonButton>("MusicChangeonButton")
        .Field("audioClips", &MusicChangeonButton::audioClips)
        .Field("currentTrackIndex", &MusicChangeonButton::currentTrackIndex)
        .Method("ChangeMusic", &MusicChangeonButton::ChangeMusic);
}

void MusicChangeonButton::Start() {
    // Has to come before PlayTrack, which gives up with a warning when there is no source.
    audioSource = GetComponent<engine::AudioSource>();
    PlayTrack();
}

void MusicChangeonButton::ChangeMusic() {
    if (audioClips.empty()) return;
    // With three tracks, 0 goes to 1, 1 to 2 and 2 back to 0. A single track is simply played
    // again.
    currentTrackIndex = currentTrackIndex + 1 >= int(audioClips.size()) ? 0 : currentTrackIndex + 1;
    PlayTrack();
}

void MusicChangeonButton::PlayTrack() {
    if (audioClips.empty() || !audioSource) {
        engine::Log::Warning("MusicChangeonButton on " + gameObject()->Path() + ": no tracks or no audio source");
        return;
    }
    // A stored index from scene data may lie outside the list.
    if (currentTrackIndex < 0 || currentTrackIndex >= int(audioClips.size())) currentTrackIndex = 0;
    audioSource->clip = audioClips[size_t(currentTrackIndex)];
    audioSource->Play();
}

} // namespace game
