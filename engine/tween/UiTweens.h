#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// Tweens of UI elements; the element is the target, so they die with it.
namespace engine {

Tween DOFillAmount(Image* image, float to, float duration);
Tween DOAnchorPos(RectTransform* rect, const glm::vec2& to, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform* rect, float to, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform* rect, float to, float duration, bool snapping = false);
Tween DOColor(Graphic* graphic, const Color& to, float duration);

} // namespace engine
