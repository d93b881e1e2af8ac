#pragma once
#include "engine/core/GameObject.h"

namespace game {

// Moves on from the entry scene to the menu after a short pause, until the
// first-run flow takes over that job.
class EntryLoader : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    int sceneIndex = 1;
    float delay = 0.5f; // seconds

    void Start() override;
    void LoadNext();
};

} // namespace game
