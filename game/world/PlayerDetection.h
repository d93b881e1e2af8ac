#pragma once
#include "engine/core/GameObject.h"

namespace game {

// The cat's aim and interaction. So far only what the game core calls; the rest
// arrives with the play world.
class PlayerDetection : public engine::Component {
public:
    static engine::Ref<PlayerDetection> instance;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.Get() == this) instance = nullptr;
    }

    // Switches the cat to its caught look.
    void DieCat();
    bool caught = false;
};

} // namespace game
