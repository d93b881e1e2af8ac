/*
 * Moves the object between its starting local position and that position plus `offset`, as its
 * animator dictates. Start records the base and Update writes positions from it, with phase_
 * carrying the progress between frames.
 */
#include "game/world/AnimatorMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

void AnimatorMotion::Register(engine::TypeRegistry& r) {
    r.Add<AnimatorMotion>("AnimatorMotion")
        .Field("animator", &AnimatorMotion::animator)
        .Field("parameter", &AnimatorMotion::parameter)
        .Field("offset", &AnimatorMotion::offset)
        .Field("period", &AnimatorMotion::period);
}

void AnimatorMotion::Start() { base_ = transform()->localPosition(); }

void AnimatorMotion::Update() {
    float dt = engine::Time::deltaTime();
    // Written as !(period > 0) so that a NaN period is refused along with zero, before the
    // divisions below.
    if (!animator || !std::isfinite(dt) || !(period > 0)) return;
    if (parameter.empty()) {
        if (!animator->enabled()) return; // holds its pose while stopped
        phase_ = std::fmod(phase_ + dt, period);
        transform()->SetLocalPosition(base_ + offset * std::sin(phase_ / period * 6.2831853f));
        return;
    }
    float want = animator->GetBool(parameter) ? 1.0f : 0.0f;
    float was = phase_;
    // Moves at a constant rate and stops exactly at 0 or 1: with period 1.5, a 0.03 s frame adds
    // 0.02.
    phase_ = want > phase_ ? std::min(want, phase_ + dt / period) : std::max(want, phase_ - dt / period);
    if (phase_ != was) transform()->SetLocalPosition(base_ + offset * phase_);
}

} // namespace game
