#pragma once
#include "engine/core/GameObject.h"

namespace game {

// Writes the first-run defaults; one live instance at a time.
class PlayerPrefManager : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    static engine::Ref<PlayerPrefManager> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
