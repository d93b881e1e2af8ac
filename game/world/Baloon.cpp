/*
 * Cycles the stand between a shown balloon and a popped one. Effect is the guarded way in: it sets
 * isPos and calls BaloonPop, which hides the stand, plays the feedback and schedules
 * EnableBallonObject by name. That step clears isPos and shows a new balloon.
 */
#include "game/world/Baloon.h"

#include "engine/core/Reflection.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Random.h"
#include "game/core/GameManager.h"

namespace game {

void Baloon::Register(engine::TypeRegistry& r) {
    r.Add<Baloon>("Baloon")
        .Field("Baloons", &Baloon::Baloons)
        .Field("baloonObject", &Baloon::baloonObject)
        .Field("confettiFx", &Baloon::confettiFx)
        .Field("baloonSound", &Baloon::baloonSound)
        .Method("Effect", &Baloon::Effect)
        .Method("BaloonPop", &Baloon::BaloonPop)
        .Method("EnableBallonObject", &Baloon::EnableBallonObject);
}

void Baloon::Start() { EnableBallonObject(); }

void Baloon::EnableBallonObject() {
    isPos = false;
    for (auto& b : Baloons)
        if (b) b->SetActive(false);
    if (!Baloons.empty()) {
        // The same balloon may come again: each draw is over the whole list.
        auto& pick = Baloons[size_t(engine::Random::Range(0, int(Baloons.size())))];
        // An empty slot can be drawn too; the stand then comes back with no balloon lit for that
        // round.
        if (pick) pick->SetActive(true);
    }
    if (baloonObject) baloonObject->SetActive(true);
}

void Baloon::Effect() {
    // Further hits are ignored until the refill clears isPos, so one balloon gives one pop.
    if (isPos) return;
    isPos = true;
    BaloonPop();
}

void Baloon::BaloonPop() {
    if (baloonObject) baloonObject->SetActive(false);
    if (GameManager::instance) {
        GameManager::instance->PlayBtnSound(baloonSound);
        GameManager::instance->Vibrate();
    }
    if (confettiFx) confettiFx->Play();
    Invoke("EnableBallonObject", kRefill);
}

} // namespace game
