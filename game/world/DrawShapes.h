#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
class RectTransform;
class TypeRegistry;
} // namespace engine

namespace game {

// A trace-the-shape toy: while the pointer is held, the shape fills and a marker runs
// along the path's points.
class DrawShapes : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> linkedPoints;
    int currPoint = 0;
    float moveSpeed = 1;
    engine::Ref<engine::RectTransform> Marker;
    engine::Ref<engine::Image> ShapeDraw;
    bool draw = false;
    bool drawComplete = false;
    bool add = false;

    static void Register(engine::TypeRegistry& r);

    void Start() override;
    void Update() override;

    void AddValue();
    // Delayed step, called by name.
    void ResetValue();

private:
    engine::RectTransform* Point(int index) const;
};

} // namespace game
