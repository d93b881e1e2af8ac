#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Spins its object about its own axes: the angles are degrees per frame at 60 frames a
// second, and the spin keeps that speed at any frame rate.
class Rotator : public engine::Component {
public:
    bool isRotate = true;
    float x_axis = 0;
    float y_axis = 0;
    float z_axis = 0;

    static constexpr float kReferenceRate = 60;

    static void Register(engine::TypeRegistry& r);

    void Update() override;
};

} // namespace game
