/*
 * Plays confetti when a collider tagged "Ball" enters the trigger, and leaves other objects
 * unanswered.
 */
#include "game/world/BasketBallRack.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

void BasketBallRack::Register(engine::TypeRegistry& r) {
    r.Add<BasketBallRack>("BasketBallRack")
        .Field("ConfettiFx", &BasketBallRack::ConfettiFx)
        .Method("PlayParticles", &BasketBallRack::PlayParticles);
}

void BasketBallRack::OnTriggerEnter(engine::Collider& other) {
    // The tag is read from the collider's own object, so a ball whose collider sits on a child
    // needs the tag on that child.
    if (!other.gameObject()->CompareTag("Ball")) return;
    engine::Log::Info("Basket: " + other.gameObject()->name);
    PlayParticles();
}

void BasketBallRack::PlayParticles() {
    if (ConfettiFx) ConfettiFx->Play();
}

} // namespace game
