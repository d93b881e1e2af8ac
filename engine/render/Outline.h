#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

// Highlight around an object (aimed items); on/off is the component's enabled flag.
class Outline : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    OutlineMode mode = OutlineMode::OutlineAll;
    Color outlineColor = Color::white;
    float outlineWidth = 2.0f; // pixels

    bool IsPassive() const override { return true; }
};

} // namespace engine
