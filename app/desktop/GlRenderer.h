#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/DrawList.h"
#include "app/desktop/MeshBatches.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "app/desktop/UiGeometry.h"

typedef struct _TTF_Font TTF_Font;

namespace app::desktop {

// The first font file of `candidates` that exists, or empty.
std::string FindFont(const std::vector<std::string>& candidates);
const std::vector<std::string>& DefaultFontPaths();

// A stable 16 x 16 RGBA pattern for a sprite that has no PNG: colour and pattern come from the name.
std::vector<std::uint8_t> SwatchPixels(const std::string& name);

// Draws a DrawList with OpenGL 3.3 core. Needs the window's context current for
// Init, Render and destruction.
class Renderer {
public:
    // Sprites are looked up as <contentDir>/sprites/<name>.png.
    explicit Renderer(std::string contentDir = "", std::string fontPath = "");
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with `error` set when shaders do not build or no font is found.
    bool Init(std::string& error);
    void Render(const DrawList& list, int width, int height);

    size_t CachedTexts() const { return texts_.size(); }
    size_t CachedSprites() const { return sprites_.size(); }
    // Texts not drawn for this many frames are dropped.
    int textKeepFrames = 120;

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct TextEntry {
        unsigned texture = 0;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    // Per-instance attributes of the mesh shader, from this location on (model, normal matrix, colour).
    static constexpr int kInstanceAttribs = 4;
    struct UiPoint {
        glm::vec2 position, uv;
        glm::vec4 color;
    };
    struct UiRun {
        unsigned texture;
        size_t first, count;
    };
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> uniforms;
        int U(const char* name);
    };

    void DrawMeshes(const DrawList& list);
    // Points the bound mesh's instance attributes at instance `first` of the instance buffer.
    void PointInstances(size_t first);
    void DrawParticles(const DrawList& list);
    void DrawRect(const RectDraw& rect);
    void DrawText(const TextDraw& text);
    // Queues UI triangles for this frame's one upload; texture 0 is plain colour.
    void AddUiTriangles(const std::vector<UiVertex>& vertices, unsigned texture, const glm::vec4& color);
    unsigned SpriteTexture(const std::string& name);
    TextEntry* Text(const TextDraw& text, int pixelSize, int wrapWidth);
    TTF_Font* Font(int pixelSize);
    void EvictTexts();
    void Release();

    std::string contentDir_;
    std::string fontPath_;
    bool ready_ = false;
    bool ttfStarted_ = false;
    std::uint64_t frame_ = 0;
    int width_ = 0, height_ = 0;
    Program lit_, particle_, ui_;
    Mesh meshes_[kMeshKinds * kDetailLevels]; // [kind * kDetailLevels + detail]; one detail for flat kinds
    unsigned instanceVbo_ = 0;
    MeshPlan plan_; // this frame's, kept for its capacity
    unsigned streamVao_ = 0, streamVbo_ = 0;
    std::vector<UiPoint> uiPoints_; // this frame's UI, kept for its capacity
    std::vector<UiRun> uiRuns_;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned white_ = 0;
    std::unordered_map<std::string, unsigned> sprites_;
    std::map<std::string, TextEntry> texts_;
    std::map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
};

} // namespace app::desktop
