#pragma once
#include "engine/core/GameObject.h"

namespace game {

// The granny. So far only what the game core calls; her wander, chase and catch
// arrive with the play world.
class Granny : public engine::Component {
public:
    static engine::Ref<Granny> instance;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.Get() == this) instance = nullptr;
    }

    // false: she stops where she is; true: she walks again.
    void SetGrannyState(bool on);
    void StopFollowPlayer();
    void GrannyMoveStart();

    bool active = true;     // what SetGrannyState last said
    bool following = false; // chasing the cat
};

} // namespace game
