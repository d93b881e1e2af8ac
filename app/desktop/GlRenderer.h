#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/DrawList.h"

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
        glm::vec3 center{0.0f}; // a sphere round every vertex, for culling by view
        float radius = 0;
    };
    struct TextEntry {
        unsigned texture = 0;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> uniforms;
        int U(const char* name);
    };

    void DrawMeshes(const DrawList& list);
    void DrawParticles(const DrawList& list);
    void DrawRect(const RectDraw& rect);
    void DrawText(const TextDraw& text);
    void DrawUiTriangles(const std::vector<float>& vertices, unsigned texture, const glm::vec4& color);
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
    Mesh meshes_[6];
    unsigned streamVao_ = 0, streamVbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned white_ = 0;
    std::unordered_map<std::string, unsigned> sprites_;
    std::map<std::string, TextEntry> texts_;
    std::map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
};

} // namespace app::desktop
