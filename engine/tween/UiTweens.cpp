/*
 * Builds tweens that drive UI element properties through Tweens::To, with the element as target.
 * Each function first rejects a null element, then passes a getter and setter holding a Ref, and
 * tags the result with a property id. That id lets a newer tween on the same element displace an
 * older one when it starts.
 */
#include "engine/tween/UiTweens.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Returns true when the caller must give up; it then returns an empty handle, on which later
// chained calls do nothing.
bool Missing(const void* p, const char* what) {
    if (p) return false;
    Log::Error(std::string(what) + " on a missing UI element");
    return true;
}
// Rounds only the written value. The tween interpolates from its own stored start and end, so
// rounding does not build up. Halves go away from zero: 2.5 gives 3.
float Snap(float v, bool snapping) { return snapping ? std::round(v) : v; }
} // namespace

Tween DOFillAmount(Image* image, float to, float duration) {
    if (Missing(image, "DOFillAmount")) return {};
    Ref<Image> ref(image);
    return Tweens::To(Ref<Object>(image), [ref] { return ref ? ref->fillAmount() : 0.0f; },
                      [ref](float v) {
                          if (ref) ref->SetFillAmount(v);
                      },
                      to, duration)
        .SetId("fillAmount");
}

Tween DOAnchorPos(RectTransform* rect, const glm::vec2& to, float duration, bool snapping) {
    if (Missing(rect, "DOAnchorPos")) return {};
    Ref<RectTransform> ref(rect);
    return Tweens::To(Ref<Object>(rect), [ref] { return ref ? ref->anchoredPosition : glm::vec2(0); },
                      [ref, snapping](glm::vec2 v) {
                          if (ref) ref->anchoredPosition = {Snap(v.x, snapping), Snap(v.y, snapping)};
                      },
                      to, duration)
        .SetId("anchoredPosition");
}

namespace {
// The axis (0 for x, 1 for y) picks both the component and the id. The ".x" and ".y" suffixes let
// an x and a y tween run side by side, while either takes its component from an older
// "anchoredPosition" tween.
Tween AnchorAxis(RectTransform* rect, int axis, float to, float duration, bool snapping, const char* what) {
    if (Missing(rect, what)) return {};
    Ref<RectTransform> ref(rect);
    return Tweens::To(Ref<Object>(rect), [ref, axis] { return ref ? ref->anchoredPosition[axis] : 0.0f; },
                      [ref, axis, snapping](float v) {
                          if (ref) ref->anchoredPosition[axis] = Snap(v, snapping);
                      },
                      to, duration)
        .SetId(axis == 0 ? "anchoredPosition.x" : "anchoredPosition.y");
}
} // namespace

Tween DOAnchorPosX(RectTransform* rect, float to, float duration, bool snapping) {
    return AnchorAxis(rect, 0, to, duration, snapping, "DOAnchorPosX");
}

Tween DOAnchorPosY(RectTransform* rect, float to, float duration, bool snapping) {
    return AnchorAxis(rect, 1, to, duration, snapping, "DOAnchorPosY");
}

Tween DOColor(Graphic* graphic, const Color& to, float duration) {
    if (Missing(graphic, "DOColor")) return {};
    Ref<Graphic> ref(graphic);
    return Tweens::To(Ref<Object>(graphic), [ref] { return ref ? ref->color : Color(); },
                      [ref](Color v) {
                          if (ref) ref->color = v;
                      },
                      to, duration)
        .SetId("color");
}

} // namespace engine
