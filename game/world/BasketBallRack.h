#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
class TypeRegistry;
} // namespace engine

namespace game {

// The basketball hoop: confetti when a ball drops through.
class BasketBallRack : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ConfettiFx;

    static void Register(engine::TypeRegistry& r);

    void OnTriggerEnter(engine::Collider& other) override;
    void PlayParticles();
};

} // namespace game
