#pragma once
#include "engine/core/LiveSet.h"
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

// A burst or stream of particles. Only counts and ages are simulated; the player draws them.
class ParticleSystem : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    float duration = 1;      // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true; // plays on every activation
    float emissionRate = 0;  // particles per second while emitting
    int burstCount = 10;     // particles emitted at the start of each cycle
    float startLifetime = 1; // seconds a particle lives
    float startSize = 0.2f;
    float startSpeed = 2;
    Color startColor = Color::white;
    int maxParticles = 1000;

    void Play();
    // Stops emitting; live particles run out (or vanish with clear).
    void Stop(bool clear = false);
    void StopEmitting() { Stop(false); }
    void Clear();
    void Emit(int count);

    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return int(ages_.size()); }
    // Age in seconds of each live particle (oldest first).
    const std::vector<float>& particleAges() const { return ages_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void Simulate(float dt);
    void OnEnable() override;
    void OnDisable() override;
    bool IsPassive() const override { return true; }

private:
    void Burst();
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<float> ages_;
};

// Steps every live particle system after Update with scaled time.
class ParticleSystemSystem final : public System {
public:
    void AfterUpdate() override;
    void Track(ParticleSystem* p);
    void Untrack(ParticleSystem* p);

private:
    LiveSet<ParticleSystem> live_;
};

} // namespace engine
