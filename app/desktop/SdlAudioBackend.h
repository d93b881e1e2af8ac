#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/SynthAudio.h"
#include "engine/audio/Audio.h"

namespace app::desktop {

// Plays the engine's audio cues through the mixer. Each source (by object path) has one
// voice for its main clip; one-shots get fresh voices. Clips are synthesized once per name,
// as long as the clip catalogue says.
class SdlAudioBackend final : public engine::AudioBackend {
public:
    explicit SdlAudioBackend(AudioMixer& mixer) : mixer_(mixer) {}

    void Play(const engine::AudioCue& cue) override;
    void PlayOneShot(const engine::AudioCue& cue) override;
    void Pause(const engine::AudioCue& cue) override;
    void UnPause(const engine::AudioCue& cue) override;
    void Stop(const engine::AudioCue& cue) override;

    // Once a frame: follows the listener's global pause and volume, forgets finished one-shots.
    void Sync();

    size_t CachedClips() const { return clips_.size(); }
    // The main voice of a source, 0 when it never played.
    int VoiceOf(const std::string& source) const;
    // Voices of a source's one-shots still sounding.
    std::vector<int> OneShotsOf(const std::string& source) const;

private:
    struct Source {
        int mainVoice = 0;
        std::vector<int> oneShots;
        bool paused = false;
        // False for sources that keep playing through the listener's pause (menu sounds).
        bool followsListenerPause = true;
    };
    Samples Clip(const std::string& name);
    Source& SourceFor(const engine::AudioCue& cue);
    void Start(int voice, const engine::AudioCue& cue, bool loop);
    void ApplyPause(const Source& s);
    bool PausedNow(const Source& s) const { return s.paused || (listenerPaused_ && s.followsListenerPause); }

    AudioMixer& mixer_;
    std::unordered_map<std::string, Samples> clips_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<int, float> cueVolume_; // before the listener volume
    int nextVoice_ = 1;
    bool listenerPaused_ = false;
    float listenerVolume_ = 1.0f;
};

} // namespace app::desktop
