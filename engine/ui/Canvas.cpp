/*
 * Computes where UI elements lie on screen, how canvases scale, how groups combine and in what
 * order graphics draw. Layout is worked out on demand: FrameOf and ParentFrameOf call each other
 * up the hierarchy until a root canvas or the bare screen ends the climb, then each level places
 * itself inside its parent's frame. Nothing is cached, so a changed anchor, pivot or scale shows
 * in the next query, at the cost of a walk per call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

// A local point maps to the screen as origin + scale * point.
struct Frame {
    glm::vec2 origin{0}; // pivot in screen pixels
    glm::vec2 scale{1};  // screen pixels per local unit
    Rect local;          // relative to the pivot
};

glm::vec2 Safe(glm::vec2 v, glm::vec2 fallback) { return IsFinite(v) ? v : fallback; }

glm::vec2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }

Frame ScreenFrame() {
    Frame f;
    glm::vec2 s = ScreenSize();
    f.local = {0, 0, s.x, s.y};
    return f;
}

// A root canvas covers the screen, in canvas units.
Frame CanvasFrame(const Canvas& canvas, const RectTransform* rt) {
    Frame f;
    float k = canvas.scaleFactor();
    glm::vec2 screen = ScreenSize();
    glm::vec2 size = screen / k;
    glm::vec2 pivot = rt ? Safe(rt->pivot, {0.5f, 0.5f}) : glm::vec2(0.5f);
    f.scale = {k, k};
    f.origin = pivot * screen;
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
}

Frame FrameOf(const GameObject* obj);

// The frame children of `obj` are laid out in.
Frame ParentFrameOf(const GameObject* obj) {
    // The nearest ancestor with a RectTransform or a root canvas decides; plain objects between
    // are skipped. The RectTransform is tested first because FrameOf handles an object that has
    // both, and then uses its pivot.
    for (const GameObject* p = obj->parent(); p; p = p->parent()) {
        if (p->GetComponent<RectTransform>()) return FrameOf(p);
        if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return CanvasFrame(*c, nullptr);
    }
    return ScreenFrame();
}

Frame FrameOf(const GameObject* obj) {
    const RectTransform* rt = obj->GetComponent<RectTransform>();
    // A root canvas takes only the pivot from its RectTransform; its anchors, sizeDelta and
    // localScale have no effect.
    if (auto* c = obj->GetComponent<Canvas>(); c && c->isRootCanvas()) return CanvasFrame(*c, rt);
    Frame parent = ParentFrameOf(obj);
    if (!rt) return parent;
    glm::vec2 pivot = Safe(rt->pivot, {0.5f, 0.5f});
    const Rect& P = parent.local;
    // Anchors are fractions of the parent rect. With a parent spanning -400 to 400, anchors 0.25
    // and 0.75 give -200 and 200; a sizeDelta of -20 then makes the width 380.
    glm::vec2 aMin = P.min() + Safe(rt->anchorMin, {0.5f, 0.5f}) * P.size();
    glm::vec2 aMax = P.min() + Safe(rt->anchorMax, {0.5f, 0.5f}) * P.size();
    glm::vec2 size = (aMax - aMin) + Safe(rt->sizeDelta, {0, 0});
    glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + Safe(rt->anchoredPosition, {0, 0});
    glm::vec3 ls = obj->transform()->localScale();
    Frame f;
    // The position uses the parent's scale alone. The object's own localScale joins in the next
    // step, so it scales the rect about its pivot without moving the pivot.
    f.origin = parent.origin + parent.scale * pivotPos;
    f.scale = parent.scale * Safe(glm::vec2(ls.x, ls.y), {1, 1});
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
}

} // namespace

void RectTransform::SetOffsetMin(glm::vec2 v) {
    if (!IsFinite(v)) return;
    glm::vec2 d = v - offsetMin();
    // Moves the min corner and keeps the max corner still. Shifting min by 10 with pivot 0.5
    // shrinks the size by 10 and moves the pivot by 5.
    sizeDelta -= d;
    anchoredPosition += d * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    if (!IsFinite(v)) return;
    glm::vec2 d = v - offsetMax();
    // The mirror case: the max corner moves and min stays, so the pivot shifts by its own fraction
    // of the change.
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

void RectTransform::Stretch() {
    // Fills the parent whatever the pivot is, since the pivot position is taken as a fraction of
    // the anchor span.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect RectTransform::rect() const {
    if (!gameObject()) return {};
    return FrameOf(gameObject()).local;
}

Rect RectTransform::ScreenRect() const {
    if (!gameObject()) return {};
    Frame f = FrameOf(gameObject());
    glm::vec2 a = f.origin + f.scale * f.local.min();
    glm::vec2 b = f.origin + f.scale * f.local.max();
    // With origin 100, scale -1 and local -10 to 30, the corners land at 110 and 70; sorting them
    // gives 70 with width 40.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b); // a negative scale flips
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* RectTransform::ParentRect() const {
    if (!gameObject()) return nullptr;
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* r = p->GetComponent<RectTransform>()) return r;
    return nullptr;
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize) return 1.0f;
    glm::vec2 ref = referenceResolution;
    if (!IsFinite(ref) || ref.x <= 0 || ref.y <= 0) return 1.0f;
    glm::vec2 screen = ScreenSize();
    float kw = screen.x / ref.x, kh = screen.y / ref.y;
    float k;
    // The smaller ratio keeps the canvas at least as large as the reference on both axes; the
    // larger ratio keeps it no larger.
    if (screenMatchMode == ScreenMatchMode::Expand) k = std::min(kw, kh);
    else if (screenMatchMode == ScreenMatchMode::Shrink) k = std::max(kw, kh);
    else {
        float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
        float logW = std::log2(kw), logH = std::log2(kh);
        // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at m = 0.5 give 1, where a
        // plain average gives 1.25.
        k = std::exp2(logW + (logH - logW) * m);
    }
    // A zero-sized screen ends up here as 0 or NaN and falls back to 1.
    return std::isfinite(k) && k > 0 ? k : 1.0f;
}

bool Canvas::isRootCanvas() const {
    if (!gameObject()) return true;
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject& obj) {
    Effect e;
    for (const GameObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            // Alphas multiply up the chain, so 0.5 inside 0.5 gives 0.25, while one false flag at
            // any level reached wins.
            e.alpha *= std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so every enabled group on the stopping object still counts;
        // only its ancestors are left out.
        if (stop) break;
    }
    return e;
}

namespace ui {

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    World* w = World::Current();
    if (!w) return out;
    for (Canvas* c : w->FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject()->IsDestroyPending()) out.push_back(c);
    // The stable sort keeps canvases with equal sortingOrder in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<Graphic*> GraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    // Starts from root canvases only, so graphics under a nested canvas come with their root and
    // that canvas's own sortingOrder is not consulted.
    for (Canvas* c : CanvasesInDrawOrder())
        for (Graphic* g : c->gameObject()->GetComponentsInChildren<Graphic>())
            if (g->isActiveAndEnabled()) out.push_back(g);
    return out;
}

} // namespace ui

void RectTransform::Register(TypeRegistry& r) {
    // The offsets are registered as setters because they are not stored: setting one rewrites
    // sizeDelta and anchoredPosition, using the pivot at that moment.
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Method("Stretch", &RectTransform::Stretch)
        .Setter("offsetMin", &RectTransform::SetOffsetMin)
        .Setter("offsetMax", &RectTransform::SetOffsetMax);
}

void Canvas::Register(TypeRegistry& r) {
    r.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasGroup::Register(TypeRegistry& r) {
    r.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

} // namespace engine
