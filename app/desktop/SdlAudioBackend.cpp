/*
 * Turns audio cues into numbered mixer voices and keeps their pause state and volume in step with
 * the listener. Play and PlayOneShot find or create the record of the cue's source, take the clip
 * from the cache and start a voice; Pause, UnPause and Stop do nothing for a source without a
 * record. Main voices and one-shots draw their numbers from one counter, so they never share one.
 * Sync has to run regularly, because listener changes reach sounding voices there.
 */
#include "app/desktop/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace app::desktop {
namespace {

// std::clamp would let NaN through, and NaN compares unequal to itself, so Sync would see a volume
// change every time.
float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

bool FollowsListenerPause(const std::string& path) {
    engine::World* w = engine::World::Current();
    engine::GameObject* o = w ? w->FindByPath(path) : nullptr;
    auto* src = o ? o->GetComponent<engine::AudioSource>() : nullptr;
    return !src || !src->ignoreListenerPause;
}

} // namespace

Samples SdlAudioBackend::Clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto clip = engine::AudioClip::Find(name);
    float length = clip ? clip->length() : 0.0f;
    auto samples = std::make_shared<const std::vector<float>>(Synthesize(name, length));
    clips_.emplace(name, samples);
    return samples;
}

SdlAudioBackend::Source& SdlAudioBackend::SourceFor(const engine::AudioCue& cue) {
    auto [it, added] = sources_.try_emplace(cue.source);
    // The component is looked up once, when the record is created; with no world, object or
    // AudioSource the source follows the listener's pause.
    if (added) it->second.followsListenerPause = FollowsListenerPause(cue.source);
    return it->second;
}

void SdlAudioBackend::Start(int voice, const engine::AudioCue& cue, bool loop) {
    // Stored without the listener's factor so Sync can rescale it without compounding: a 0.5 cue
    // plays at 0.25 under listener volume 0.5 and returns to 0.5 at 1.
    cueVolume_[voice] = Volume(cue.volume);
    mixer_.Play(voice, Clip(cue.clip), cueVolume_[voice] * listenerVolume_, loop);
}

void SdlAudioBackend::ApplyPause(const Source& s) {
    bool paused = PausedNow(s);
    if (s.mainVoice) mixer_.SetPaused(s.mainVoice, paused);
    for (int v : s.oneShots) mixer_.SetPaused(v, paused);
}

void SdlAudioBackend::Play(const engine::AudioCue& cue) {
    if (cue.clip.empty()) return;
    Source& s = SourceFor(cue);
    if (!s.mainVoice) s.mainVoice = nextVoice_++;
    s.paused = false;
    Start(s.mainVoice, cue, cue.loop);
    // The mixer starts voices unpaused, so a cue arriving during a listener pause must be held
    // again here.
    ApplyPause(s);
}

void SdlAudioBackend::PlayOneShot(const engine::AudioCue& cue) {
    if (cue.clip.empty()) return;
    Source& s = SourceFor(cue);
    int voice = nextVoice_++;
    s.oneShots.push_back(voice);
    Start(voice, cue, false);
    mixer_.SetPaused(voice, PausedNow(s));
}

void SdlAudioBackend::Pause(const engine::AudioCue& cue) {
    auto it = sources_.find(cue.source);
    if (it == sources_.end()) return;
    it->second.paused = true;
    ApplyPause(it->second);
}

void SdlAudioBackend::UnPause(const engine::AudioCue& cue) {
    auto it = sources_.find(cue.source);
    if (it == sources_.end()) return;
    it->second.paused = false;
    ApplyPause(it->second);
}

void SdlAudioBackend::Stop(const engine::AudioCue& cue) {
    auto it = sources_.find(cue.source);
    if (it == sources_.end()) return;
    Source& s = it->second;
    if (s.mainVoice) mixer_.Stop(s.mainVoice);
    for (int v : s.oneShots) {
        mixer_.Stop(v);
        cueVolume_.erase(v);
    }
    s.oneShots.clear();
    s.paused = false;
}

void SdlAudioBackend::Sync() {
    bool pauseChanged = engine::AudioListener::pause != listenerPaused_;
    // Updated before the loop because PausedNow reads it.
    listenerPaused_ = engine::AudioListener::pause;
    float volume = Volume(engine::AudioListener::volume);
    bool volumeChanged = volume != listenerVolume_;
    listenerVolume_ = volume;
    for (auto& [path, s] : sources_) {
        std::erase_if(s.oneShots, [&](int v) {
            // Paused voices stay in the mixer, so they count as playing and are kept.
            if (mixer_.IsPlaying(v)) return false;
            cueVolume_.erase(v);
            return true;
        });
        if (pauseChanged) ApplyPause(s);
    }
    if (volumeChanged)
        for (auto& [voice, v] : cueVolume_) mixer_.SetVolume(voice, v * listenerVolume_);
}

int SdlAudioBackend::VoiceOf(const std::string& source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? 0 : it->second.mainVoice;
}

std::vector<int> SdlAudioBackend::OneShotsOf(const std::string& source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? std::vector<int>{} : it->second.oneShots;
}

} // namespace app::desktop
