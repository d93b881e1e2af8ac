#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
class TypeRegistry;
} // namespace engine

namespace game {

class Granny;

// The punch skill's arm: one stretch-and-return punch that hits the granny or the air.
class Punching : public engine::Component {
public:
    engine::Ref<Granny> granny;
    engine::Ref<engine::Transform> BoxStretch;
    engine::Ref<engine::ParticleSystem> PunchParticles;
    engine::Ref<engine::ParticleSystem> dustParticles;
    bool isAttack = false;

    static constexpr float kReach = 6.0f;
    static constexpr float kRest = 0.2f;
    static constexpr float kStretchTime = 0.15f;

    static void Register(engine::TypeRegistry& r);

    void Attack(bool isGranny);
    void HitGranny();
    void HitOther();
    void DisablePunch();
    void OnDisable() override;
};

} // namespace game
