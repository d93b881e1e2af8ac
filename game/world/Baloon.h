#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
class TypeRegistry;
} // namespace engine

namespace game {

// The balloon stand: one balloon at a time, popped by a thrown dart, a new one 5 s later.
class Baloon : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Baloons;
    engine::Ref<engine::GameObject> baloonObject;
    engine::Ref<engine::ParticleSystem> confettiFx;
    bool isPos = false;
    std::string baloonSound;

    static constexpr float kRefill = 5;

    static void Register(engine::TypeRegistry& r);

    void Start() override;

    void Effect();
    void BaloonPop();
    // Delayed step, called by name after a pop.
    void EnableBallonObject();
};

} // namespace game
