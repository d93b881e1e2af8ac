#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Asks for the store review once in the app's life, 30 s after it is enabled.
class AutoReview : public engine::Component {
public:
    static constexpr float kDelay = 30;
    void OnEnable() override;
    void FirstTimeReview();
    static void Register(engine::TypeRegistry& r);
};

} // namespace game
