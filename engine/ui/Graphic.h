#pragma once
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Something drawn in a UI tree; also what the pointer can hit.
class Graphic : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    Color color = Color::white;
    bool raycastTarget = true;
    // Multiplier set by buttons and toggles (pressed, disabled...); white = none.
    Color tint = Color::white;

    // What the renderer draws: colour x tint, alpha x the canvas groups' alpha.
    Color DrawColor() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Rect ScreenRect() const;

    bool IsPassive() const override { return true; }

protected:
    Graphic() = default;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::string sprite; // sprite name; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // radial: 0 bottom, 1 right, 2 top, 3 left (Radial90: the corner, same order).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN reads as 0.
    void SetFillAmount(float v);

private:
    float fillAmount_ = 1.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::string text;
    std::string font; // font name; empty uses the default
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Shrink the font (down to bestFitMinSize) until the text fits its rect.
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }
    void SetText(const std::string& t) { text = t; }
};

} // namespace engine
