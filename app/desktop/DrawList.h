#pragma once
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace app::desktop {

// Primitive sizes follow the engine's meshes: Box 1 m cube, Sphere 1 m across,
// Capsule and Cylinder 2 m tall and 1 m across (Y up), Plane 10 x 10 m on XZ
// facing +Y, Quad 1 x 1 m on XY facing -Z. All centred on the origin.
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct CameraDraw {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The direction the light travels (a directional light's forward).
    glm::vec3 lightDirection{-0.3f, -1.0f, -0.4f};
    glm::vec3 lightColor{1.0f, 0.96f, 0.9f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
};

struct MeshDraw {
    MeshKind kind = MeshKind::Box;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool outlined = false;
    glm::vec4 outlineColor{1.0f, 0.85f, 0.1f, 1.0f};
    // Optional: a sprite name (PNG under <content>/sprites/ or a named swatch).
    std::string texture;
};

// A puff of `count` billboards `size` metres wide scattered around `position`;
// they spread and fade as `age` goes from 0 to 1.
struct ParticleDraw {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
    int count = 1;
    float age = 0.0f;
};

enum FillMethod { FillNone = 0, FillHorizontal = 1, FillVertical = 2, FillRadial360 = 3, FillRadial180 = 4, FillRadial90 = 5 };

// Screen rects are x, y, width, height in pixels with the origin bottom-left.
struct RectDraw {
    glm::vec4 screenRect{0.0f};
    glm::vec4 color{1.0f};
    std::string sprite;
    int fillMethod = FillNone;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    int fillOrigin = 0;
    bool clockwise = true;
};

// alignment: 0..8 = upper-left, upper-centre, upper-right, middle-left ... lower-right.
struct TextDraw {
    glm::vec4 screenRect{0.0f};
    std::string text;
    float fontSize = 24.0f;
    glm::vec4 color{1.0f};
    int alignment = 0;
};

using UiDraw = std::variant<RectDraw, TextDraw>;

// What one frame shows: the 3D scene through one camera, then the UI in list order.
struct DrawList {
    CameraDraw camera;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<UiDraw> ui;

    void Add(MeshDraw m) { meshes.push_back(std::move(m)); }
    void Add(ParticleDraw p) { particles.push_back(p); }
    void Add(RectDraw r) { ui.emplace_back(std::move(r)); }
    void Add(TextDraw t) { ui.emplace_back(std::move(t)); }
    void Clear() { meshes.clear(); particles.clear(); ui.clear(); }
};

} // namespace app::desktop
