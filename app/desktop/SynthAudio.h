#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace app::desktop {

inline constexpr int kAudioRate = 44100;

enum class SynthShape { Blip, Meow, Step, Shout, Chime, Crash, Music, Soft };

// The shape a clip name asks for, from words in it (case-insensitive).
SynthShape ShapeForClip(const std::string& clipName);
// How long a clip of `shape` lasts when no length is given.
float DefaultSeconds(SynthShape shape);

// Mono 44.1 kHz samples in -1..1 for a clip, the same for the same name (any case) and length.
// `seconds` <= 0 (or NaN) takes the shape's own length; lengths are capped at two minutes.
// Music clips loop without a click.
std::vector<float> Synthesize(const std::string& clipName, float seconds = 0.0f);

using Samples = std::shared_ptr<const std::vector<float>>;

// Mixes playing voices onto the SDL audio device. Voices are keyed by an id the caller
// picks (an audio source's id): playing on an id replaces what it played. Thread safe.
class AudioMixer {
public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default output unless `muted`. Without a device the mixer keeps its voices
    // and stays silent: a warning, never an error.
    bool Open(bool muted);
    void Close();
    bool HasDevice() const { return device_ != 0; }

    void Play(int id, Samples samples, float volume = 1.0f, bool loop = false);
    void Play(int id, std::vector<float> samples, float volume = 1.0f, bool loop = false);
    void Stop(int id);
    void StopAll();
    void SetVolume(int id, float volume);
    // A paused voice holds its place until resumed; the others keep playing.
    void SetPaused(int id, bool paused);
    bool IsPaused(int id) const;
    // Playing or paused: the voice exists.
    bool IsPlaying(int id) const;
    size_t VoiceCount() const;

    // Paused voices hold their place; muted ones keep moving, unheard.
    void PauseAll(bool paused);
    void SetMuted(bool muted);
    bool Muted() const;

    // Writes the next `frames` mono samples into `out`; the device callback calls it.
    void Mix(float* out, int frames);

private:
    struct Voice {
        Samples samples;
        size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    mutable std::mutex mutex_;
    std::unordered_map<int, Voice> voices_;
    bool paused_ = false;
    bool muted_ = false;
    std::uint32_t device_ = 0;
    bool ownsAudio_ = false;
};

} // namespace app::desktop
