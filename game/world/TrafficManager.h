#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Brings the street to life: pairs of vehicles appear one after another, every `time`
// seconds, and on a button the cats come out one every 2 s.
class TrafficManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> TrafficLine1;
    std::vector<engine::Ref<engine::GameObject>> TrafficLine2;
    std::vector<engine::Ref<engine::GameObject>> Cat;
    int count = 0;
    int catCount = 0;
    float time = 3;

    static constexpr float kCatInterval = 2;

    static void Register(engine::TypeRegistry& r);

    void Start() override;

    // Delayed steps, called by name; EnableCats also from a button.
    void EnableTraffic();
    void EnableCats();
};

} // namespace game
