#pragma once
#include "engine/core/LiveSet.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// A sound by name. Lengths come from <content>/audio.yaml; the player makes the sound from the name.
class AudioClip {
public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
    const std::string& name() const { return name_; }
    float length() const { return length_; }

    static constexpr float kDefaultLength = 1.0f;
    // Shared per name; nullptr for an empty name. An unlisted name gets kDefaultLength (warned once).
    static std::shared_ptr<const AudioClip> Find(const std::string& name);
    // Declares (or replaces) a clip; for tests and generated content.
    static void Register(const std::string& name, float length);
    // Reads a catalogue ({clips: {name: seconds}}); throws DataError, keeping the clips known so far.
    static void LoadCatalog(const std::string& path);
    // Forgets every clip; the next Find re-reads <content>/audio.yaml.
    static void ResetCatalog();

private:
    std::string name_;
    float length_;
};

// What a source asked the sound device to do.
struct AudioCue {
    std::string source; // object path
    std::string clip;
    float volume = 1;   // after mute and volume scale; before the listener volume
    float pitch = 1;
    bool loop = false;
    double time = 0;    // game time
};

// Where sounds go: the desktop player's device, or a recorder in headless runs and tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioCue& cue) = 0;
    virtual void PlayOneShot(const AudioCue& cue) = 0;
    virtual void Pause(const AudioCue& cue) = 0;
    virtual void UnPause(const AudioCue& cue) = 0;
    virtual void Stop(const AudioCue& cue) = 0;
};

enum class AudioCueKind { Play, PlayOneShot, Pause, UnPause, Stop };
const char* AudioCueKindName(AudioCueKind k);

class RecordingAudioBackend final : public AudioBackend {
public:
    struct Entry {
        AudioCueKind kind;
        AudioCue cue;
    };
    // Headless runs keep this backend for hours: only the latest cues are kept, and counts.
    static constexpr size_t kMaxEntries = 4096;

    void Play(const AudioCue& c) override { Record({AudioCueKind::Play, c}); }
    void PlayOneShot(const AudioCue& c) override { Record({AudioCueKind::PlayOneShot, c}); }
    void Pause(const AudioCue& c) override { Record({AudioCueKind::Pause, c}); }
    void UnPause(const AudioCue& c) override { Record({AudioCueKind::UnPause, c}); }
    void Stop(const AudioCue& c) override { Record({AudioCueKind::Stop, c}); }

    // The latest kMaxEntries cues at most, oldest first.
    const std::vector<Entry>& Entries() const { return entries_; }
    // How many cues of `kind` played `clip` (any clip when empty) since the last Clear, all of them.
    int Count(AudioCueKind kind, const std::string& clip = {}) const;
    void Clear();

private:
    void Record(Entry e);
    std::vector<Entry> entries_;
    std::map<std::pair<AudioCueKind, std::string>, int> counts_;
};

// The ears of the scene. The statics are global, as on phones.
class AudioListener : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    // Paused: no source advances, nothing new is heard.
    static inline bool pause = false;
    // Master volume 0..1 the player applies on top of each cue.
    static inline float volume = 1.0f;
    bool IsPassive() const override { return true; }
};

class AudioSource : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::string clip; // clip name in scene data
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    // Keeps running while AudioListener::pause holds (menu sounds).
    bool ignoreListenerPause = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1);
    void PlayOneShotNamed(const std::string& clipName) { PlayOneShot(clipName); }
    // The main clip or any one-shot is sounding (a paused source is not).
    bool isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    void SetTime(float t);
    // The resolved main clip (nullptr without a name).
    std::shared_ptr<const AudioClip> Clip();

    void Advance(float dt);
    void OnEnable() override;
    void OnDisable() override;
    bool IsPassive() const override { return true; }

private:
    AudioCue Cue(const std::string& clipName, float volumeScale) const;
    struct Voice {
        std::string clip;
        float remaining;
    };
    std::shared_ptr<const AudioClip> resolved_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<Voice> oneShots_;
};

// Advances playing sources (unscaled time, as sound does not slow down with the game) and owns the backend.
class AudioSystem final : public System {
public:
    AudioSystem();
    void AfterUpdate() override;

    AudioBackend& Backend() { return *backend_; }
    void SetBackend(std::shared_ptr<AudioBackend> backend); // nullptr: back to a recorder
    // The recorder when that is the backend, else nullptr.
    RecordingAudioBackend* Recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

    void Track(AudioSource* s);
    void Untrack(AudioSource* s);

private:
    std::shared_ptr<AudioBackend> backend_;
    LiveSet<AudioSource> live_;
};

} // namespace engine
