#pragma once
#include "engine/core/GameObject.h"

namespace game {

// Writes the first-run defaults; one live instance at a time.
class PlayerPrefManager : public engine::Component {
public:
    static engine::Ref<PlayerPrefManager> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
