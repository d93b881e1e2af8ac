/*
 * Makes up a sound for each clip name and mixes the sounding voices into the SDL audio stream.
 * Synthesize picks a shape from words in the name, seeds the noise generator from the same name,
 * lets one shape function fill the buffer and then evens out the peak, so a name and length give
 * the same sound every time. AudioMixer keeps voices by id; SDL calls Mix on its own thread while
 * the game starts and stops voices, so both sides take the mutex before touching them.
 */
#include "app/desktop/SynthAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace app::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kAudioRate);

std::string Lower(const std::string& s) {
    std::string out = s;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the unsigned cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool HasAny(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s.find(w) != std::string::npos) return true;
    return false;
}

// Our own generator: std distributions differ between standard libraries.
struct Noise {
    std::uint32_t state;
    // Xorshift can never leave state zero and would return zero for ever, so a zero seed is
    // replaced.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    float Unit() { return static_cast<float>(Next() & 0xffffff) / static_cast<float>(0x1000000); } // 0..1
    float Signed() { return Unit() * 2.0f - 1.0f; }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

// FNV-1a hash, used for seeding because std::hash may give different values in different standard
// libraries. The multiplication is meant to wrap at 32 bits.
std::uint32_t Fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Attack then exponential-ish release, so nothing starts or stops with a click.
float Envelope(float t, float length, float attack, float release) {
    if (t < 0.0f || t >= length) return 0.0f;
    // Both ramps are linear and multiply. With length 1, attack 0.1 and release 0.5, the level is
    // 0.5 at t 0.05 and again at t 0.75. A ramp time of zero skips that ramp and avoids dividing
    // by zero.
    float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0.0f ? std::min(1.0f, (length - t) / release) : 1.0f;
    return a * r;
}

void Blip(std::vector<float>& out, Noise& rng) {
    float f0 = rng.Range(650.0f, 1100.0f), phase = 0.0f, len = out.size() / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate;
        float f = f0 * (1.0f - 0.25f * t / len);
        // The phase is summed sample by sample because the pitch glides; computing sin(2 * pi * f
        // * t) from the current f would bend the pitch wrongly.
        phase += 2 * kPi * f / kRate;
        out[i] = std::sin(phase) * std::exp(-t * 18.0f / std::max(len, 0.05f) * 0.3f) * Envelope(t, len, 0.003f, 0.01f);
    }
}

void Meow(std::vector<float>& out, Noise& rng) {
    float f0 = rng.Range(480.0f, 680.0f), phase = 0.0f, len = out.size() / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        // u runs from 0 to 1 over the clip. A start pitch of 500 Hz climbs to 675 at u 0.35 and
        // ends near 350.
        float t = i / kRate, u = t / len;
        // Rises, then falls below the start: "mi-aow".
        float f = f0 * (u < 0.35f ? 1.0f + 0.35f * (u / 0.35f) : 1.35f - 0.65f * ((u - 0.35f) / 0.65f));
        phase += 2 * kPi * f / kRate;
        float tone = std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.15f * std::sin(3 * phase);
        out[i] = 0.6f * tone * Envelope(t, len, 0.05f, len * 0.4f);
    }
}

void Step(std::vector<float>& out, Noise& rng) {
    float len = out.size() / kRate, low = 0.0f, cutoff = rng.Range(0.08f, 0.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate;
        // One-pole low-pass: low moves a fraction of the way to each new noise value, so a smaller
        // cutoff gives a duller thud.
        low += cutoff * (rng.Signed() - low);
        out[i] = 3.0f * low * std::exp(-t * 40.0f) * Envelope(t, len, 0.002f, 0.01f);
    }
}

void Shout(std::vector<float>& out, Noise& rng) {
    float f0 = rng.Range(260.0f, 360.0f), rate = rng.Range(5.0f, 8.0f), phase = 0.0f, len = out.size() / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate;
        float f = f0 * (1.0f + 0.08f * std::sin(2 * kPi * rate * t));
        // Counted in cycles, not radians, because the sawtooth is built from the fractional part.
        phase += f / kRate;
        float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        out[i] = (0.55f * saw + 0.1f * rng.Signed()) * Envelope(t, len, 0.03f, len * 0.3f);
    }
}

void Chime(std::vector<float>& out, Noise& rng) {
    // The second note lies a fifth (1.5) or an equal-tempered fourth (1.3348) above the first.
    float f1 = rng.Range(780.0f, 1050.0f), f2 = f1 * (rng.Unit() < 0.5f ? 1.5f : 1.3348f);
    float len = out.size() / kRate, half = len * 0.35f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate, s = 0.0f;
        s += std::sin(2 * kPi * f1 * t) * std::exp(-t * 9.0f) * Envelope(t, len, 0.002f, 0.02f);
        if (t >= half) {
            // The second note has its own clock, so its sine and envelope both start from zero
            // while the first still rings.
            float t2 = t - half;
            s += std::sin(2 * kPi * f2 * t2) * std::exp(-t2 * 6.0f) * Envelope(t2, len - half, 0.002f, 0.05f);
        }
        out[i] = 0.6f * s;
    }
}

void Crash(std::vector<float>& out, Noise& rng) {
    float len = out.size() / kRate, previous = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate, n = rng.Signed();
        float bright = n - previous; // crude high-pass: glass is mostly hiss
        previous = n;
        // About one sample in 500 gets a spike.
        float crackle = rng.Unit() < 0.002f ? rng.Signed() * 2.0f : 0.0f;
        out[i] = (0.5f * bright + 0.3f * n + crackle) * std::exp(-t * 5.0f) * Envelope(t, len, 0.001f, 0.05f);
    }
}

void Music(std::vector<float>& out, Noise& rng) {
    // Semitones above the root; 12 is the octave.
    static const float pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
    float root = rng.Range(196.0f, 262.0f), note = 0.25f;
    size_t perNote = static_cast<size_t>(note * kRate);
    // At least one note, so clips shorter than a note do not divide by zero below. A clip of 8.1 s
    // gets 32 notes, each stretched to about 0.253 s.
    size_t notes = std::max<size_t>(1, out.size() / perNote);
    std::vector<float> pitches(notes);
    int degree = 2;
    for (size_t n = 0; n < notes; ++n) {
        // A random walk of at most two scale degrees per note, clamped to the eight entries of the
        // table.
        degree = std::clamp(degree + static_cast<int>(rng.Next() % 5) - 2, 0, 7);
        pitches[n] = root * std::pow(2.0f, pentatonic[degree] / 12.0f);
    }
    // Notes fill the clip exactly and each ends at silence, so the loop point is seamless.
    float slot = static_cast<float>(out.size()) / static_cast<float>(notes) / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate;
        // Float rounding near the end of the clip could give an index equal to notes; the min
        // keeps it in range.
        size_t n = std::min(notes - 1, static_cast<size_t>(t / slot));
        float local = t - n * slot;
        float bass = root * 0.5f * (((n / 4) % 2) ? 1.5f : 1.0f);
        float bassLocal = t - (n / 4) * 4 * slot;
        // The bass holds for four notes, but the last group may be shorter: with 34 notes it has
        // two. Using its real length lets the release finish before the clip ends, otherwise the
        // loop would click.
        float bassLen = std::min(4 * slot, out.size() / kRate - (n / 4) * 4 * slot);
        out[i] = 0.35f * std::sin(2 * kPi * pitches[n] * local) * Envelope(local, slot, 0.01f, slot * 0.6f) +
                 0.2f * std::sin(2 * kPi * bass * bassLocal) * Envelope(bassLocal, bassLen, 0.02f, 0.1f);
    }
}

void Soft(std::vector<float>& out, Noise& rng) {
    float f = rng.Range(330.0f, 550.0f), len = out.size() / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / kRate;
        out[i] = 0.4f * std::sin(2 * kPi * f * t) * std::sin(kPi * std::min(1.0f, t / len));
    }
}

} // namespace

SynthShape ShapeForClip(const std::string& clipName) {
    std::string n = Lower(clipName);
    // The first match wins, so the order matters: "cat_step" becomes a Meow and "bg_cat" becomes
    // Music. Put new words where they do not take names from the later shapes.
    if (HasAny(n, {"music", "loop", "bg"})) return SynthShape::Music;
    if (HasAny(n, {"meow", "cat"})) return SynthShape::Meow;
    if (HasAny(n, {"granny", "shout", "scream"})) return SynthShape::Shout;
    if (HasAny(n, {"step", "foot"})) return SynthShape::Step;
    if (HasAny(n, {"coin", "gem", "key"})) return SynthShape::Chime;
    if (HasAny(n, {"break", "glass", "crash"})) return SynthShape::Crash;
    if (HasAny(n, {"pop", "click", "btn", "button"})) return SynthShape::Blip;
    return SynthShape::Soft;
}

float DefaultSeconds(SynthShape shape) {
    switch (shape) {
    case SynthShape::Blip: return 0.12f;
    case SynthShape::Meow: return 0.6f;
    case SynthShape::Step: return 0.09f;
    case SynthShape::Shout: return 0.8f;
    case SynthShape::Chime: return 0.5f;
    case SynthShape::Crash: return 0.7f;
    case SynthShape::Music: return 8.0f;
    case SynthShape::Soft: return 0.4f;
    }
    return 0.4f;
}

std::vector<float> Synthesize(const std::string& clipName, float seconds) {
    SynthShape shape = ShapeForClip(clipName);
    // SdlAudioBackend passes 0 for a clip the catalogue does not know, which selects the shape's
    // default length here.
    if (!std::isfinite(seconds) || seconds <= 0.0f) seconds = DefaultSeconds(shape);
    seconds = std::min(seconds, 120.0f);
    // Never empty, because most shapes divide by the clip's length.
    std::vector<float> out(std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * kRate))), 0.0f);
    // Lowercased like the shape lookup, so case does not change the sound, while "meow1" and
    // "meow2" get different seeds.
    Noise rng(Fnv1a(Lower(clipName)));
    switch (shape) {
    case SynthShape::Blip: Blip(out, rng); break;
    case SynthShape::Meow: Meow(out, rng); break;
    case SynthShape::Step: Step(out, rng); break;
    case SynthShape::Shout: Shout(out, rng); break;
    case SynthShape::Chime: Chime(out, rng); break;
    case SynthShape::Crash: Crash(out, rng); break;
    case SynthShape::Music: Music(out, rng); break;
    case SynthShape::Soft: Soft(out, rng); break;
    }
    // Scales the loudest sample to 0.8, so a peak of 2 multiplies everything by 0.4. Near-silent
    // buffers are left alone to avoid dividing by almost zero.
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 1e-6f)
        for (float& s : out) s *= 0.8f / peak;
    return out;
}

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open(bool muted) {
    SetMuted(muted);
    // Opening muted creates no device; the result then only tells whether one was already open.
    if (muted || device_) return device_ != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("no audio (") + SDL_GetError() + "); playing silently");
        return false;
    }
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    // With one channel a frame is a single float, which Callback and Mix rely on.
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    // Passing 0 for the allowed changes makes SDL convert to the requested format if the hardware
    // differs, so the callback still gets mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::Log::Warning(std::string("no audio device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudio_ = false;
        return false;
    }
    // SDL opens devices paused; the callback starts running after this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Close() {
    // Closing the device ends the callbacks, so it comes before shutting the subsystem down and,
    // through the destructor, before the voices and mutex are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioMixer::Play(int id, Samples samples, float volume, bool loop) {
    if (!samples || samples->empty()) {
        // Called before the lock is taken, because Stop locks the same mutex. An empty clip thus
        // silences whatever the id was playing.
        Stop(id);
        return;
    }
    std::lock_guard lock(mutex_);
    // Replaces any voice with this id: it restarts from the first sample and is not paused.
    voices_[id] = Voice{std::move(samples), 0, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f, loop, false};
}

void AudioMixer::Play(int id, std::vector<float> samples, float volume, bool loop) {
    Play(id, std::make_shared<const std::vector<float>>(std::move(samples)), volume, loop);
}

void AudioMixer::Stop(int id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::SetVolume(int id, float volume) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioMixer::SetPaused(int id, bool paused) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = paused;
}

bool AudioMixer::IsPaused(int id) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
}

bool AudioMixer::IsPlaying(int id) const {
    std::lock_guard lock(mutex_);
    return voices_.count(id) != 0;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::PauseAll(bool paused) {
    std::lock_guard lock(mutex_);
    // Separate from each voice's own flag, so lifting it leaves individually paused voices paused.
    paused_ = paused;
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool AudioMixer::Muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Filled before the pause check, so a paused mixer outputs silence instead of leftover buffer
    // contents.
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        const std::vector<float>& s = *v.samples;
        // Muted voices still advance and finish on time; only their gain is zero.
        float gain = muted_ ? 0.0f : v.volume;
        bool finished = false;
        for (int i = 0; i < frames; ++i) {
            // Checked before each read, so a loop can wrap several times in one call: a 3-sample
            // loop over 8 frames plays 0 1 2 0 1 2 0 1 and leaves position at 2.
            if (v.position >= s.size()) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                v.position = 0;
            }
            out[i] += s[v.position++] * gain;
        }
        // The second test catches a clip that ends exactly on the last frame, so IsPlaying turns
        // false now and not one buffer later.
        if (finished || (!v.loop && v.position >= s.size())) it = voices_.erase(it);
        else ++it;
    }
    // Clamped only after all voices are summed: two samples of 0.8 add up to 1.6 and come out as
    // 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace app::desktop
