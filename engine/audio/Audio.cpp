/*
 * Tracks what each audio source is sounding and tells a backend about it. Sources resolve clip
 * names through one process-wide catalogue, which supplies the lengths, then send cues to the
 * backend held by the current world's AudioSystem. The backend is never asked how far a sound has
 * got: AfterUpdate advances the tracked sources by elapsed time, and a source decides by itself
 * when a clip or one-shot has ended. Without a world or system the cues are dropped, yet the
 * source's own state still changes.
 */
#include "engine/audio/Audio.h"
#include "engine/scene/ContentFile.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {
namespace {

// `clips` also holds default-length entries made for unlisted names; `warned` holds the names
// already reported.
struct Catalog {
    ContentFile file{"audio.yaml", "audio clips"};
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::set<std::string> warned;
};

Catalog& Cat() {
    static Catalog c;
    return c;
}

void EnsureCatalog() {
    Cat().file.EnsureLoaded([](const std::string& path) { AudioClip::LoadCatalog(path); });
}

AudioSystem* FindSystem() {
    World* w = World::Current();
    return w ? w->GetSystem<AudioSystem>() : nullptr;
}

std::string PathOf(const Component& c) { return c.gameObject() ? c.gameObject()->Path() : std::string("?"); }

// Speed at which a source's time runs. A negative pitch still moves time forward, so -1.5 gives
// 1.5, and NaN or infinity counts as 1.
float Rate(float pitch) { return IsFinite(pitch) ? std::fabs(pitch) : 1.0f; }

} // namespace

const char* AudioCueKindName(AudioCueKind k) {
    switch (k) {
    case AudioCueKind::Play: return "Play";
    case AudioCueKind::PlayOneShot: return "PlayOneShot";
    case AudioCueKind::Pause: return "Pause";
    case AudioCueKind::UnPause: return "UnPause";
    case AudioCueKind::Stop: return "Stop";
    }
    return "?";
}

int RecordingAudioBackend::Count(AudioCueKind kind, const std::string& clip) const {
    auto it = counts_.find({kind, clip});
    return it == counts_.end() ? 0 : it->second;
}

// Counts are kept apart from the entries, so trimming the list does not lower them. Both are
// updated before `e` is moved from.
void RecordingAudioBackend::Record(Entry e) {
    ++counts_[{e.kind, e.cue.clip}];
    ++counts_[{e.kind, std::string()}];
    // Dropping half at once keeps the costly front erase rare: at 4096 entries the oldest 2048 go,
    // and the next trim is 2048 cues away.
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back(std::move(e));
}

void RecordingAudioBackend::Clear() {
    entries_.clear();
    counts_.clear();
}

// ---------------------------------------------------------------- clips

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    EnsureCatalog();
    Catalog& c = Cat();
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    if (c.warned.insert(name).second)
        Log::Warning("audio clip '" + name + "' is not listed in audio.yaml; it lasts " + std::to_string(kDefaultLength) + " s");
    // Stored like a listed clip, so later lookups of this name return the same object and skip the
    // warning.
    auto clip = std::make_shared<const AudioClip>(name, kDefaultLength);
    c.clips[name] = clip;
    return clip;
}

void AudioClip::Register(const std::string& name, float length) {
    if (name.empty() || !IsFinite(length) || length <= 0) {
        Log::Error("audio clip '" + name + "': a clip needs a name and a length above 0");
        return;
    }
    // Load first: a catalogue read after this point would overwrite the entry if it lists the same
    // name.
    EnsureCatalog();
    Cat().clips[name] = std::make_shared<const AudioClip>(name, length);
}

// Merges into the known clips: names missing from the file stay, and listed ones get a new
// AudioClip, while holders of the old pointer keep the old length.
void AudioClip::LoadCatalog(const std::string& path) {
    YAML::Node doc = SceneBuilder::LoadYaml(path);
    LoadContext ctx(path);
    auto clips = doc["clips"];
    if (!clips || !clips.IsMap()) ctx.Fail(doc, "audio.yaml needs a map 'clips' of name: seconds");
    std::map<std::string, float> read;
    for (auto kv : clips) {
        std::string name = codec::ReadString(kv.first, ctx);
        float len = codec::ReadFloat(kv.second, ctx);
        if (name.empty()) ctx.Fail(kv.first, "a clip needs a name");
        if (!IsFinite(len) || len <= 0) ctx.Fail(kv.second, "clip '" + name + "' needs a length above 0 seconds");
        read[name] = len;
    }
    // Only a fully read file replaces anything.
    for (auto& [name, len] : read) Cat().clips[name] = std::make_shared<const AudioClip>(name, len);
}

void AudioClip::ResetCatalog() { Cat() = Catalog{}; }

// ---------------------------------------------------------------- source

std::shared_ptr<const AudioClip> AudioSource::Clip() {
    // Comparing names picks up a changed `clip` field at the next call, without a catalogue lookup
    // on each one.
    if (clip.empty()) resolved_.reset();
    else if (!resolved_ || resolved_->name() != clip) resolved_ = AudioClip::Find(clip);
    return resolved_;
}

// Snapshot of the source's settings for the backend. Volume is clamped to 0..1 but the scale only
// from below, so 0.8 with scale 2 gives 1.6. A non-finite volume or scale gives silence.
AudioCue AudioSource::Cue(const std::string& clipName, float volumeScale) const {
    AudioCue c;
    c.source = PathOf(*this);
    c.clip = clipName;
    float v = IsFinite(volume) ? Clamp01(volume) : 0.0f;
    float s = IsFinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    c.volume = mute ? 0.0f : v * s;
    c.pitch = IsFinite(pitch) ? pitch : 1.0f;
    c.loop = loop;
    c.time = Time::timeAsDouble();
    return c;
}

// Restarts from 0 even when already playing, and ends a pause.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on " + PathOf(*this) + ": cannot play while disabled or inactive");
        return;
    }
    auto c = Clip();
    if (!c) {
        Log::Warning("AudioSource on " + PathOf(*this) + ": Play without a clip");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    if (auto* sys = FindSystem()) sys->Backend().Play(Cue(c->name(), 1));
}

void AudioSource::Stop() {
    // Read before the state is cleared; a source that was silent sends no Stop cue.
    bool sounding = playing_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
    if (sounding)
        if (auto* sys = FindSystem()) sys->Backend().Stop(Cue(clip, 1));
}

void AudioSource::Pause() {
    // One flag pauses the main clip and the one-shots together, so either is enough to pause.
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    if (auto* sys = FindSystem()) sys->Backend().Pause(Cue(clip, 1));
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* sys = FindSystem()) sys->Backend().UnPause(Cue(clip, 1));
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    auto c = AudioClip::Find(clipName);
    if (!c) {
        Log::Warning("AudioSource on " + PathOf(*this) + ": PlayOneShot without a clip");
        return;
    }
    PlayOneShot(c, volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c) {
        Log::Warning("AudioSource on " + PathOf(*this) + ": PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on " + PathOf(*this) + ": cannot play '" + c->name() + "' while disabled or inactive");
        return;
    }
    // A one-shot is only a countdown of seconds left. Several can overlap, and none of them
    // touches the main clip's time.
    oneShots_.push_back(Voice{c->name(), c->length()});
    AudioCue cue = Cue(c->name(), volumeScale);
    // Cue copies the source's loop flag, but a one-shot ends after a single pass.
    cue.loop = false;
    if (auto* sys = FindSystem()) sys->Backend().PlayOneShot(cue);
}

// Keeps the time within the clip: 5 on a 2 second clip gives 2. Without a clip, or for a
// non-finite time, it becomes 0.
void AudioSource::SetTime(float t) {
    auto c = Clip();
    float len = c ? c->length() : 0.0f;
    time_ = IsFinite(t) ? Clamp(t, 0.0f, len) : 0.0f;
}

// Moves the main clip and the one-shots on by the same pitch-scaled step. Ending here sends no cue
// to the backend.
void AudioSource::Advance(float dt) {
    if (paused_ || (AudioListener::pause && !ignoreListenerPause)) return;
    if (!IsFinite(dt) || dt <= 0) return;
    float step = dt * Rate(pitch);
    if (playing_) {
        auto c = Clip();
        float len = c ? c->length() : 0.0f;
        time_ += step;
        // Reached when the clip name was cleared during playback; it also keeps a zero length away
        // from fmod.
        if (len <= 0) {
            playing_ = false;
            time_ = 0;
        } else if (time_ >= len) {
            // Carries the overshoot into the next pass: 2.2 on a 2 second clip becomes about 0.2,
            // even if the step spanned several passes.
            if (loop) time_ = std::fmod(time_, len);
            else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& v : oneShots_) v.remaining -= step;
    std::erase_if(oneShots_, [](const Voice& v) { return v.remaining <= 0; });
}

void AudioSource::OnEnable() {
    if (auto* sys = FindSystem()) sys->Track(this);
    if (playOnAwake && !clip.empty()) Play();
}

// Stopping clears the pause and the one-shots too, so nothing resumes when the source is enabled
// again.
void AudioSource::OnDisable() {
    Stop();
    if (auto* sys = FindSystem()) sys->Untrack(this);
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem() : backend_(std::make_shared<RecordingAudioBackend>()) {}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    // The backend is never null, which Backend() relies on when it dereferences the pointer.
    backend_ = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
}

void AudioSystem::Track(AudioSource* s) { live_.Add(s); }
void AudioSystem::Untrack(AudioSource* s) { live_.Remove(s); }

void AudioSystem::AfterUpdate() {
    float dt = Time::unscaledDeltaTime();
    live_.ForEachActive([dt](AudioSource& s) { s.Advance(dt); });
}

void AudioListener::Register(TypeRegistry& r) {
    r.Add<AudioListener>("AudioListener");
}

void AudioSource::Register(TypeRegistry& r) {
    // PlayOneShot is overloaded and takes a volume scale, so the one-argument PlayOneShotNamed is
    // bound under its name.
    r.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

} // namespace engine
