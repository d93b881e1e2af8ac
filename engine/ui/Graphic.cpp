/*
 * Computes the final colour and screen area of UI graphics and registers the fields and methods of
 * the graphic types by name. Image and Text name Graphic as their base when registering.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Graphic::DrawColor() const {
    // A graphic without an object counts as ungrouped.
    float groupAlpha = gameObject() ? CanvasGroup::Of(*gameObject()).alpha : 1.0f;
    // Group fading touches only alpha: 0.8 x 0.5 with a group at 0.5 gives 0.2.
    return Color(color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha);
}

Rect Graphic::ScreenRect() const {
    auto* rt = rectTransform();
    // Without a RectTransform the area is empty and sits at the origin.
    return rt ? rt->ScreenRect() : Rect{};
}

// Clamps to 0..1, so 1.7 becomes 1; NaN and infinity become 0.
void Image::SetFillAmount(float v) { fillAmount_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void Graphic::Register(TypeRegistry& r) {
    r.Add<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// fillAmount is registered through its setter, so values set by that name are clamped too.
void Image::Register(TypeRegistry& r) {
    r.Add<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("imageType", &Image::type) // "type" names the component in a components list
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Setter("fillAmount", &Image::SetFillAmount);
}

void Text::Register(TypeRegistry& r) {
    r.Add<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bestFit", &Text::bestFit)
        .Field("bestFitMinSize", &Text::bestFitMinSize)
        .Field("bestFitMaxSize", &Text::bestFitMaxSize)
        .Method("SetText", &Text::SetText);
}

} // namespace engine
