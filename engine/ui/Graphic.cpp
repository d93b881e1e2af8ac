#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Graphic::DrawColor() const {
    float groupAlpha = gameObject() ? CanvasGroup::Of(*gameObject()).alpha : 1.0f;
    return Color(color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha);
}

Rect Graphic::ScreenRect() const {
    auto* rt = rectTransform();
    return rt ? rt->ScreenRect() : Rect{};
}

void Image::SetFillAmount(float v) { fillAmount_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

} // namespace engine
