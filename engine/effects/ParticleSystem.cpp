/*
 * Simulates particles as a list of ages, without positions or drawing. Enabling a component
 * enlists it with the world's stepping system, which calls Simulate once a frame with scaled time;
 * disabling removes and empties it. Play, Stop and Emit change the same flags and age list that
 * Simulate advances.
 */
#include "engine/effects/ParticleSystem.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

ParticleSystemSystem* FindSystem() {
    World* w = World::Current();
    return w ? w->GetSystem<ParticleSystemSystem>() : nullptr;
}

float Safe(float v, float fallback) { return IsFinite(v) ? v : fallback; }

} // namespace

void ParticleSystem::Play() {
    if (emitting_) return; // as usual engines do: Play on a running system keeps it going
    // Drops leftovers of an earlier run. It must come before playing_ is set, since Clear resets
    // that flag while emitting_ is false.
    Clear();
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    Burst();
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    playing_ = !ages_.empty();
}

void ParticleSystem::Clear() {
    ages_.clear();
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    int cap = std::max(0, maxParticles);
    // New particles join at the back with age 0 and all age equally, which keeps the list oldest
    // first. Particles over the cap are dropped, not queued: with 995 alive of 1000, Emit(10) adds
    // 5.
    for (int i = 0; i < count && int(ages_.size()) < cap; ++i) ages_.push_back(0);
    if (!ages_.empty()) playing_ = true;
}

void ParticleSystem::Burst() { Emit(burstCount); }

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || !IsFinite(dt) || dt <= 0) return;
    float life = Safe(startLifetime, 0);
    for (float& a : ages_) a += dt;
    std::erase_if(ages_, [life](float a) { return a >= life; });

    if (emitting_) {
        float cycle = std::max(Safe(duration, 0), 0.001f);
        float rate = std::max(Safe(emissionRate, 0), 0.0f);
        float before = time_;
        time_ += dt;
        float emitFor = dt;
        // The last step of a one-shot counts only the time inside the cycle: with cycle 1, before
        // 0.95 and dt 0.1, it emits for 0.05 seconds.
        if (time_ >= cycle && !loop) emitFor = std::max(0.0f, cycle - before);
        // Fractions carry over: at rate 10 and dt 0.016 each step adds 0.16, so the seventh
        // reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += rate * emitFor;
        int n = int(std::floor(emitCarry_));
        emitCarry_ -= float(n);
        Emit(n);
        if (time_ >= cycle) {
            if (loop) {
                // At most one burst per step, however short the cycle.
                time_ = std::fmod(time_, cycle);
                Burst();
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
    }
    playing_ = emitting_ || !ages_.empty();
}

void ParticleSystem::OnEnable() {
    if (auto* sys = FindSystem()) sys->Track(this);
    if (playOnAwake) {
        emitting_ = false; // replay from the start on each activation
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (auto* sys = FindSystem()) sys->Untrack(this);
    // Reset first, so that Clear drops playing_ as well.
    emitting_ = false;
    Clear();
    time_ = 0;
}

void ParticleSystemSystem::Track(ParticleSystem* p) { live_.Add(p); }
void ParticleSystemSystem::Untrack(ParticleSystem* p) { live_.Remove(p); }

void ParticleSystemSystem::AfterUpdate() {
    float dt = Time::deltaTime();
    live_.ForEachActive([dt](ParticleSystem& p) { p.Simulate(dt); });
}

void ParticleSystem::Register(TypeRegistry& r) {
    // The name "Stop" is bound to the form without an argument, so a call by name lets live
    // particles run out.
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::StopEmitting)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

} // namespace engine
