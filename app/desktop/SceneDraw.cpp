/*
 * Flattens the world's current state into a DrawList: the camera first, then meshes, particles and
 * UI graphics, each appended by its own pass. The passes share nothing but the list, though the
 * mesh pass asks for the main camera again to apply its culling mask. Engine enums and colours are
 * converted on the way. Meshes with a non-finite matrix and graphics with a non-finite rectangle
 * or colour are left out.
 */
#include "app/desktop/SceneDraw.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/math/Math.h"

namespace app::desktop {
namespace {

glm::vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

MeshKind KindOf(engine::MeshKind k) {
    switch (k) {
    case engine::MeshKind::Sphere: return MeshKind::Sphere;
    case engine::MeshKind::Capsule: return MeshKind::Capsule;
    case engine::MeshKind::Cylinder: return MeshKind::Cylinder;
    case engine::MeshKind::Plane: return MeshKind::Plane;
    case engine::MeshKind::Quad: return MeshKind::Quad;
    // A compound prop has no mesh of its own here: its box stands in.
    case engine::MeshKind::Box:
    case engine::MeshKind::Compound: break;
    }
    // Also the result for a value outside the enum, so a mesh never ends up without a kind.
    return MeshKind::Box;
}

int FillOf(engine::FillMethod m) {
    switch (m) {
    case engine::FillMethod::Horizontal: return FillHorizontal;
    case engine::FillMethod::Vertical: return FillVertical;
    case engine::FillMethod::Radial90: return FillRadial90;
    case engine::FillMethod::Radial180: return FillRadial180;
    case engine::FillMethod::Radial360: return FillRadial360;
    }
    return FillNone;
}

// A component without an object counts as hidden, which lets AddMeshes use gameObject() afterwards
// without a null test.
bool Shown(const engine::Component& c) {
    const engine::GameObject* o = c.gameObject();
    return o && o->activeInHierarchy() && c.isActiveAndEnabled();
}

void AddCamera(DrawList& list, int width, int height) {
    const engine::Camera* cam = engine::Camera::main();
    // Only the default view below uses this; 16:9 stands in for an empty framebuffer, which has no
    // ratio.
    float aspect = width > 0 && height > 0 ? float(width) / float(height) : 16.0f / 9.0f;
    if (cam) {
        glm::mat4 view = cam->worldToCameraMatrix(), proj = cam->projectionMatrix();
        // One non-finite matrix is enough to reject the camera as a whole: view and projection
        // then both come from the default, and clearColor stays as the list had it.
        if (engine::IsFinite(view) && engine::IsFinite(proj)) {
            list.camera.view = view;
            list.camera.projection = proj;
            if (engine::IsFinite(cam->backgroundColor)) list.camera.clearColor = glm::clamp(cam->backgroundColor, 0.0f, 1.0f);
            return;
        }
    }
    list.camera.view = glm::lookAt(glm::vec3(0, 6, -11), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    list.camera.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
}

void AddMeshes(DrawList& list, const engine::World& world) {
    const engine::Camera* cam = engine::Camera::main();
    // -1 has every bit set, so without a camera no layer is masked out.
    int mask = cam ? cam->cullingMask : -1;
    for (engine::Renderer* r : world.FindObjectsOfType<engine::Renderer>()) {
        if (!r || !Shown(*r)) continue;
        const engine::GameObject* o = r->gameObject();
        int layer = o->layer;
        // Shifting by a negative count or by 32 and more is undefined, so layers outside 0 to 31
        // bypass the mask and are drawn. Layer 5 tests bit value 32.
        if (layer >= 0 && layer < 32 && !(static_cast<unsigned>(mask) & (1u << layer))) continue;
        glm::vec3 size = r->meshSize;
        if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) size = glm::vec3(1.0f);
        // glm::scale multiplies on the right, so the size stretches the mesh along its own axes
        // before the object's rotation and position apply.
        glm::mat4 model = glm::scale(r->transform()->localToWorldMatrix(), size);
        if (!engine::IsFinite(model)) continue;
        MeshDraw m;
        m.kind = KindOf(r->mesh);
        m.model = model;
        m.color = ToVec(r->DrawColor());
        if (const engine::Material* mat = r->material())
            if (const engine::Texture* t = mat->mainTexture()) m.texture = t->name();
        if (auto* outline = o->GetComponent<engine::Outline>(); outline && outline->isActiveAndEnabled()) {
            m.outlined = true;
            m.outlineColor = ToVec(outline->outlineColor);
        }
        list.Add(std::move(m));
    }
}

void AddParticles(DrawList& list, const engine::World& world) {
    for (engine::ParticleSystem* p : world.FindObjectsOfType<engine::ParticleSystem>()) {
        // Skipping empty systems here also keeps the division by particleCount() below valid.
        if (!p || !Shown(*p) || !p->isPlaying() || p->particleCount() == 0) continue;
        // The lifetime is a divisor below, so zero, negative and non-finite values become one
        // second.
        float lifetime = std::isfinite(p->startLifetime) && p->startLifetime > 0 ? p->startLifetime : 1.0f;
        float sum = 0;
        for (float a : p->particleAges()) sum += std::isfinite(a) ? a : 0.0f;
        ParticleDraw d;
        d.position = p->transform()->position();
        d.size = std::isfinite(p->startSize) ? std::max(p->startSize, 0.0f) : 0.0f;
        d.color = ToVec(p->startColor);
        d.count = p->particleCount();
        // The whole system gets one age, the mean as a fraction of the lifetime: ages 0.5, 1.0 and
        // 1.5 with a lifetime of 2 give 3 / 3 / 2 = 0.5. A non-finite age adds nothing to the sum
        // but still counts in the divisor.
        d.age = std::clamp(sum / float(p->particleCount()) / lifetime, 0.0f, 1.0f);
        list.Add(d);
    }
}

glm::vec4 RectOf(const engine::Graphic& g) {
    engine::Rect r = g.ScreenRect();
    // Width lands in z and height in w; AddUi and PixelsPerUnit read them from there.
    return {r.x, r.y, r.width, r.height};
}

// Screen pixels per canvas unit at this graphic, scales of its parents included.
float PixelsPerUnit(const engine::Graphic& g, const glm::vec4& screenRect) {
    // Measured on the graphic itself: a rect 40 units high that covers 60 pixels gives 1.5. A
    // height near zero or an unusable ratio falls through to the canvas.
    if (const engine::RectTransform* rt = g.rectTransform()) {
        float local = rt->rect().height;
        if (std::isfinite(local) && std::fabs(local) > 1e-4f) {
            float k = screenRect.w / local;
            if (std::isfinite(k) && k > 0) return k;
        }
    }
    // Climbs from the graphic's own object to the nearest root canvas, whose factor leaves out
    // scales set in between.
    for (const engine::GameObject* o = g.gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) return c->scaleFactor();
    return 1.0f;
}

void AddUi(DrawList& list) {
    // The list receives graphics in this order, so sorting or grouping them here would change what
    // covers what.
    for (engine::Graphic* g : engine::ui::GraphicsInDrawOrder()) {
        if (!g) continue;
        glm::vec4 rect = RectOf(*g);
        glm::vec4 color = ToVec(g->DrawColor());
        if (!engine::IsFinite(rect) || !engine::IsFinite(color) || color.a <= 0.0f || rect.z <= 0 || rect.w <= 0) continue;
        if (auto* img = dynamic_cast<engine::Image*>(g)) {
            RectDraw d;
            d.screenRect = rect;
            d.color = color;
            d.sprite = img->sprite;
            // Other image types keep RectDraw's own fill defaults.
            if (img->type == engine::ImageType::Filled) {
                d.fillMethod = FillOf(img->fillMethod);
                d.fillAmount = img->fillAmount();
                d.fillOrigin = img->fillOrigin;
                d.clockwise = img->fillClockwise;
            }
            list.Add(std::move(d));
        } else if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (text->text.empty()) continue;
            int units = text->fontSize;
            if (text->bestFit) {
                // Without measuring: as big as allowed while one line fits the height.
                const engine::RectTransform* rt = text->rectTransform();
                // A rect 50 units high asks for 40; with a maximum of 30 the clamp below gives 30.
                int fit = rt ? int(rt->rect().height * 0.8f) : text->bestFitMaxSize;
                // std::clamp needs its low bound no higher than its high one; the inner min
                // ensures that when the minimum size is set above the maximum.
                units = std::clamp(fit, std::min(text->bestFitMinSize, text->bestFitMaxSize), text->bestFitMaxSize);
            }
            TextDraw d;
            d.screenRect = rect;
            d.text = text->text;
            // Font sizes are in canvas units and the list wants pixels, at least one: 20 units at
            // 1.5 pixels per unit become 30.
            d.fontSize = std::max(1.0f, float(units) * PixelsPerUnit(*text, rect));
            d.color = color;
            d.alignment = std::clamp(static_cast<int>(text->alignment), 0, 8);
            list.Add(std::move(d));
        }
    }
}

} // namespace

DrawList BuildSceneDraw(const engine::World& world, int width, int height) {
    DrawList list;
    AddCamera(list, width, height);
    AddMeshes(list, world);
    AddParticles(list, world);
    AddUi(list);
    return list;
}

} // namespace app::desktop
