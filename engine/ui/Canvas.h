#pragma once
// 2D layout of the UI: canvases, rect transforms and canvas groups.
// Canvases are screen overlays: world space of a UI tree is screen pixels.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class Graphic;

// An axis-aligned rectangle; origin bottom-left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included; false for a NaN point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// The 2D layout of a UI object, beside its Transform. The Transform's
// localScale (x, y) scales the rect around the pivot; rotation is not used.
class RectTransform : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    // Lower-left / upper-right corners relative to the anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors min (0,0) max (1,1), no offsets: fills the parent.
    void Stretch();

    // In local units, relative to the pivot.
    Rect rect() const;
    // In screen pixels (origin bottom-left), through the parent chain and the canvas scale.
    Rect ScreenRect() const;
    // Same as ScreenRect: canvases are overlays.
    Rect WorldRect() const { return ScreenRect(); }
    // Nearest RectTransform above, or null at the top of a UI tree.
    RectTransform* ParentRect() const;

    bool IsPassive() const override { return true; }
};

// How a scaling canvas fits the reference resolution to the screen.
enum class ScreenMatchMode {
    MatchWidthOrHeight, // by matchWidthOrHeight
    Expand,             // the whole reference fits: the canvas is at least that big both ways
    Shrink,             // the reference covers the screen: the canvas is at most that big both ways
};

// Root of a UI tree. Scales its contents with the screen size against a reference resolution.
class Canvas : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    glm::vec2 referenceResolution{1920, 1080};
    bool scaleWithScreenSize = true;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; blends in between (log scale).
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in this order (lower first); ties keep hierarchy order.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // True when no Canvas is above this one.
    bool isRootCanvas() const;

    bool IsPassive() const override { return true; }
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsPassive() const override { return true; }

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the active groups on `obj` and above it.
    static Effect Of(const GameObject& obj);
};

namespace ui {
// Root canvases, ordered for drawing (sortingOrder, then hierarchy order).
std::vector<Canvas*> CanvasesInDrawOrder();
// Every graphic to draw this frame (active, enabled, under an active canvas),
// back to front: canvases in draw order, each depth-first with parents first.
std::vector<Graphic*> GraphicsInDrawOrder();
} // namespace ui

} // namespace engine
