/*
 * Draws a DrawList into the window with OpenGL 3.3: instanced meshes first, then particles, then
 * the UI on top as textured triangles. Init builds the shaders, the vertex arrays and the buffers,
 * Render refills the streaming buffers each frame, and Release frees everything, even after an
 * Init that stopped halfway. Sprite textures load on first use and stay until Release, while text
 * textures are cached by content and dropped once they have gone undrawn for a set number of
 * frames. Init and Render need the GL context current, and so does Release once Init has made GL
 * objects.
 */
#include "app/desktop/GlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/MeshBatches.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/UiGeometry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace app::desktop {
namespace {

// One instance per drawn primitive: its model and normal matrices and colour.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aSmooth;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform float uGrow;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    if (uGrow > 0.0) world.xyz += normalize(iNormalMat * aSmooth) * uGrow;
    vNormal = iNormalMat * aNormal;
    vWorld = world.xyz;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * world;
})";

// uLightDir is the way the light travels, hence the minus sign: light going straight down gives
// full diffuse on a surface facing up. Lighting leaves alpha alone, and uUnlit gives the outline
// hulls their flat colour.
const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uUnlit;
uniform bool uTextured;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    // Untextured: the white texture would give the colour back unchanged.
    vec4 c = uTextured ? vColor * texture(uTex, vUv) : vColor;
    if (uUnlit == 1) { fragColor = c; return; }
    vec3 n = normalize(vNormal);
    // Lit from whichever side the camera sees, whatever the winding.
    if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    fragColor = vec4(c.rgb * (uAmbient + uLightColor * diffuse), c.a);
})";

// Positions are already in world space, because DrawParticles works out the billboard corners on
// the CPU.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

// Turns the square into a soft dot: solid up to 0.3 from the centre and gone at 0.5, the middle of
// an edge. The corners lie about 0.71 away and are discarded.
const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv - vec2(0.5));
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.3, 0.5, d)));
    if (fragColor.a <= 0.01) discard;
})";

// Maps pixels with a bottom-left origin to clip space: on a screen 1280 wide, x = 320 becomes
// -0.5.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); })";

const char* kUiFs = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform bool uTextured;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = uTextured ? vColor * texture(uTex, vUv) : vColor; })";

// `program` is written before the link is checked, so after a failed link it still holds an id,
// which Init's call to Release deletes. When a stage fails to compile, `program` is untouched.
bool Compile(unsigned& program, const char* vs, const char* fs, const char* name, std::string& error) {
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return false;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes when its program does, so both can
    // be dropped here whether or not the link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(name) + " shader link: " + log;
        return false;
    }
    return true;
}

// Rows arrive top first; GL textures start at the bottom, like our UVs.
GLuint UploadTexture(const std::uint8_t* rgba, int width, int height, int pitch, bool nearest) {
    // The copy is tightly packed, while `pitch`, the bytes between source rows, may be more than
    // width * 4. For a height of 3, output row 0 comes from source row 2.
    std::vector<std::uint8_t> flipped(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + static_cast<size_t>(height - 1 - y) * pitch, static_cast<size_t>(width) * 4,
                    flipped.data() + static_cast<size_t>(y) * width * 4);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL's default minifying filter expects mipmaps; none are made here, so without this the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    // Clamping keeps linear filtering from mixing in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// 32-bit FNV-1a, which wraps on overflow by design. It gives a name the same value in every run,
// which std::hash does not promise.
std::uint32_t Fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Hue runs once round the colour wheel from 0 to 1. At h = 0, k is (5, 3, 1), the clamped term is
// (0, 1, 1), and the result is (v, v(1-s), v(1-s)), a red.
glm::vec3 Hsv(float h, float s, float v) {
    glm::vec3 k = glm::mod(glm::vec3(5.0f, 3.0f, 1.0f) + h * 6.0f, 6.0f);
    return v - v * s * glm::clamp(glm::min(k, 4.0f - k), 0.0f, 1.0f);
}

// Red goes in the top byte, so opaque red packs to ff0000ff. Channels are clamped first, so none
// spills into its neighbour.
std::uint32_t Pack(const glm::vec4& c) {
    auto b = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// Cheap stable hash to scatter particles the same way every frame.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the result covers 0 up to, but never reaching, 1.
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

} // namespace

// A name the shader does not use yields -1, which is cached like any other and which glUniform
// calls ignore. Release replaces the whole Program, so locations never outlive the program they
// came from.
int Renderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// The first candidate that is a regular file wins, and an empty string means none was. The
// error_code overload makes an unreadable path count as absent instead of throwing.
std::string FindFont(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const std::string& p : candidates)
        if (!p.empty() && std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

const std::vector<std::string>& DefaultFontPaths() {
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    return paths;
}

std::vector<std::uint8_t> SwatchPixels(const std::string& name) {
    // A sprite without a picture: a faint per-name tint with a soft top-to-bottom shade, so
    // the image's own colour reads as intended and buttons look raised.
    std::uint32_t h = Fnv1a(name);
    // The low byte of the hash picks the hue. A saturation of 0.10 keeps every channel at 0.9 or
    // more before shading.
    glm::vec3 tint = Hsv(static_cast<float>(h & 0xff) / 255.0f, 0.10f, 1.0f);
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool edge = x == 0 || x == 15 || y == 0 || y == 15;
            // Row 0 is the top, as UploadTexture expects. The shade runs from 0.88 on the top edge
            // row to 0.72 on the bottom one, so it never goes negative.
            float shade = 1.0f - 0.16f * static_cast<float>(y) / 15.0f - (edge ? 0.12f : 0.0f);
            glm::vec3 c = tint * shade;
            std::uint8_t* p = &px[(y * 16 + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return px;
}

Renderer::Renderer(std::string contentDir, std::string fontPath)
    : contentDir_(std::move(contentDir)), fontPath_(std::move(fontPath)) {}

Renderer::~Renderer() { Release(); }

// Does nothing once it has succeeded. After a failure it can be called again, since each failure
// either comes before anything was made or goes through Release.
bool Renderer::Init(std::string& error) {
    if (ready_) return true;
    if (fontPath_.empty()) fontPath_ = FindFont(DefaultFontPaths());
    if (fontPath_.empty() || !std::filesystem::is_regular_file(fontPath_)) {
        error = "no UI font found (looked for DejaVuSans.ttf in";
        for (const std::string& p : DefaultFontPaths()) error += " " + p;
        error += "; install fonts-dejavu-core)";
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    if (!Compile(lit_.id, kLitVs, kLitFs, "mesh", error) || !Compile(particle_.id, kParticleVs, kParticleFs, "particle", error) ||
        !Compile(ui_.id, kUiVs, kUiFs, "ui", error)) {
        Release();
        return false;
    }

    glGenBuffers(1, &instanceVbo_);
    // Round kinds get a mesh for each detail level, the others only level 0. The slot is k *
    // kDetailLevels + detail in both cases, which leaves unused gaps, and DrawMeshes must work out
    // the same index.
    for (int k = 0; k < kMeshKinds; ++k)
        for (int detail = 0; detail < (IsRound(static_cast<MeshKind>(k)) ? kDetailLevels : 1); ++detail) {
            MeshData data = BuildPrimitive(static_cast<MeshKind>(k), detail);
            Mesh& m = meshes_[k * kDetailLevels + detail];
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ebo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
            // The element buffer binding is stored in the vertex array, so it has to be made while
            // m.vao is bound. The array buffer is not stored that way; each attribute pointer call
            // captures the one bound at that moment.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(), GL_STATIC_DRAW);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, smoothNormal)));
            // Eight slots per instance: four columns of the model matrix, three of the normal
            // matrix and the colour. They must match shader locations 4 to 11, and the divisor of
            // 1 moves them on once per instance instead of once per vertex.
            for (int a = kInstanceAttribs; a < kInstanceAttribs + 8; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            // This binds the instance buffer in place of the mesh's own, so it has to follow the
            // per-vertex pointers above.
            PointInstances(0);
            m.indexCount = static_cast<int>(data.indices.size());
        }

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiPoint), reinterpret_cast<void*>(offsetof(UiPoint, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiPoint), reinterpret_cast<void*>(offsetof(UiPoint, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiPoint), reinterpret_cast<void*>(offsetof(UiPoint, color)));

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    // Nine floats per vertex, in the order DrawParticles appends them: position at 0, UV at 3,
    // colour at 5.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Stands for "no texture". The draw code compares against this id to switch uTextured off, and
    // the texture still gives the sampler something valid to be bound to.
    white_ = UploadTexture(white, 1, 1, 4, true);

    // GL keeps an error flagged until it is read, so one check here covers all the set-up calls
    // above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        Release();
        return false;
    }
    ready_ = true;
    return true;
}

void Renderer::Release() {
    // The first GL objects made are the mesh program's, so this test skips the GL calls for a
    // renderer that never got that far and may have no context. Ids still at 0 are ignored by the
    // delete calls, which makes a partial set-up fine to pass through.
    if (lit_.id || white_) {
        for (Mesh& m : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
            m = Mesh{};
        }
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteVertexArrays(1, &streamVao_);
        glDeleteBuffers(1, &streamVbo_);
        glDeleteVertexArrays(1, &particleVao_);
        glDeleteBuffers(1, &particleVbo_);
        for (auto& [name, t] : sprites_) glDeleteTextures(1, &t);
        for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
        glDeleteTextures(1, &white_);
        for (Program* p : {&lit_, &particle_, &ui_}) {
            if (p->id) glDeleteProgram(p->id);
            *p = Program{};
        }
    }
    streamVao_ = streamVbo_ = particleVao_ = particleVbo_ = instanceVbo_ = white_ = 0;
    sprites_.clear();
    texts_.clear();
    // Fonts must be closed while SDL_ttf is still running, so before TTF_Quit.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
    ready_ = false;
}

void Renderer::Render(const DrawList& list, int width, int height) {
    // A minimised window can have no size; such frames are skipped and do not advance frame_, the
    // clock by which cached texts age.
    if (!ready_ || width <= 0 || height <= 0) return;
    ++frame_;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glm::vec4 clear = engine::IsFinite(list.camera.clearColor) ? list.camera.clearColor : glm::vec4(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask, so with writes off the old depths would survive into this
    // frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);

    DrawMeshes(list);
    DrawParticles(list);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the framebuffer stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_.U("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui_.U("uTex"), 0);
    // The runs index into the points, so both have to be emptied together.
    uiPoints_.clear();
    uiRuns_.clear();
    for (const UiDraw& item : list.ui) {
        if (const auto* r = std::get_if<RectDraw>(&item)) DrawRect(*r);
        else if (const auto* t = std::get_if<TextDraw>(&item)) DrawText(*t);
    }
    // The whole UI in one upload; each run of one texture is one draw, in list order.
    if (!uiPoints_.empty()) {
        glBindVertexArray(streamVao_);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiPoints_.size() * sizeof(UiPoint)), uiPoints_.data(), GL_STREAM_DRAW);
        for (const UiRun& run : uiRuns_) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glUniform1i(ui_.U("uTextured"), run.texture != white_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        }
    }
    glBindVertexArray(0);
    // Has to come after the draws above, because the runs hold bare texture ids.
    EvictTexts();
}

// Points the bound vertex array's instance attributes at entry `first` of the shared buffer. GL
// 3.3 has no draw call with a base instance, so each batch moves its start this way. A matrix
// attribute takes one slot per column, hence the loops.
void Renderer::PointInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(MeshInstance);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(first * sizeof(MeshInstance) + offset); };
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceAttribs + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(kInstanceAttribs + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normalMat) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(kInstanceAttribs + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
}

void Renderer::DrawMeshes(const DrawList& list) {
    PlanMeshes(list, width_, height_, plan_);
    if (plan_.instances.empty()) return;
    const CameraDraw& cam = list.camera;
    glm::mat4 viewProj = cam.projection * cam.view;
    // The last column of the inverse view matrix is the camera's position in the world.
    glm::vec3 cameraPos = glm::vec3(glm::inverse(cam.view)[3]);
    // A direction too short to normalise, or one with a NaN, falls back to straight down.
    glm::vec3 light = glm::length(cam.lightDirection) > 1e-6f ? glm::normalize(cam.lightDirection) : glm::vec3(0, -1, 0);
    // An infinite component passes the length test but normalises to NaN, which is caught here.
    if (!std::isfinite(light.x + light.y + light.z)) light = glm::vec3(0, -1, 0);

    glUseProgram(lit_.id);
    glUniformMatrix4fv(lit_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(lit_.U("uLightDir"), 1, glm::value_ptr(light));
    glUniform3fv(lit_.U("uLightColor"), 1, glm::value_ptr(cam.lightColor));
    glUniform3fv(lit_.U("uAmbient"), 1, glm::value_ptr(cam.ambient));
    glUniform3fv(lit_.U("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1i(lit_.U("uTex"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // One upload serves all three passes below; each batch then picks out its own range of
    // instances.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(MeshInstance)),
                 plan_.instances.data(), GL_STREAM_DRAW);

    auto draw = [&](const std::vector<MeshBatch>& batches) {
        for (const MeshBatch& b : batches) {
            const Mesh& mesh = meshes_[static_cast<int>(b.kind) * kDetailLevels + b.detail];
            if (b.cullFaces) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            // A mirroring transform reverses the winding on screen, so the front side has to be
            // swapped or culling would remove the wrong faces.
            glFrontFace(b.mirrored ? GL_CW : GL_CCW);
            unsigned texture = b.texture->empty() ? white_ : SpriteTexture(*b.texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(lit_.U("uTextured"), texture != white_);
            glBindVertexArray(mesh.vao);
            PointInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        }
        glFrontFace(GL_CCW);
        glDisable(GL_CULL_FACE);
    };

    // Outline hulls first: only their back faces, grown along the normals, so the
    // mesh drawn next covers all but a rim.
    glCullFace(GL_FRONT);
    // The growth is added after the model matrix, in world units, so the rim is equally thick on
    // small and large meshes.
    glUniform1f(lit_.U("uGrow"), 0.05f);
    glUniform1i(lit_.U("uUnlit"), 1);
    draw(plan_.outlines);

    glCullFace(GL_BACK);
    glUniform1f(lit_.U("uGrow"), 0.0f);
    glUniform1i(lit_.U("uUnlit"), 0);
    draw(plan_.opaque);
    // Blended meshes come last and test depth without writing it: opaque meshes in front still
    // hide them, but one translucent surface does not block another behind it. Writing is turned
    // back on afterwards for the passes that need it.
    if (!plan_.blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw(plan_.blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void Renderer::DrawParticles(const DrawList& list) {
    if (list.particles.empty() || !engine::IsFinite(list.camera.view) || !engine::IsFinite(list.camera.projection)) return;
    glm::mat4 inv = glm::inverse(list.camera.view);
    // The first two columns of the inverse view are the camera's right and up in the world, so
    // squares built from them always face the viewer.
    glm::vec3 right = glm::normalize(glm::vec3(inv[0])), up = glm::normalize(glm::vec3(inv[1]));
    std::vector<float> v;
    // Restarts at 1 each frame and moves on by 3 per particle, so each keeps its direction between
    // frames. If an earlier puff changes its count or is skipped, the ones after it scatter
    // differently.
    std::uint32_t seed = 1;
    for (const ParticleDraw& p : list.particles) {
        // A single sum tests all five numbers, since any NaN or infinity among them carries
        // through.
        if (!std::isfinite(p.position.x + p.position.y + p.position.z + p.size + p.age) || !engine::IsFinite(p.color)) continue;
        float age = std::clamp(p.age, 0.0f, 1.0f);
        int count = std::clamp(p.count, 0, 2000);
        // For size 0.25 at age 0.5, particles stray up to 0.5 along each axis, each square's
        // half-width is 0.094, and alpha is half its starting value.
        float spread = p.size * (0.5f + 3.0f * age);
        float half = 0.5f * p.size * (1.0f - 0.5f * age);
        glm::vec4 color(glm::vec3(p.color), p.color.a * (1.0f - age));
        for (int i = 0; i < count; ++i, seed += 3) {
            glm::vec3 dir(Hash01(seed) * 2 - 1, Hash01(seed + 1) * 2 - 1, Hash01(seed + 2) * 2 - 1);
            // A lone particle sits exactly on the position instead of being scattered.
            glm::vec3 c = p.position + (count > 1 ? dir * spread : glm::vec3(0.0f));
            glm::vec3 corners[4] = {c - (right + up) * half, c + (right - up) * half, c + (right + up) * half,
                                    c + (up - right) * half};
            const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (int k : {0, 1, 2, 0, 2, 3})
                v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k].x, uvs[k].y, color.r, color.g,
                                   color.b, color.a});
        }
    }
    if (v.empty()) return;
    glm::mat4 viewProj = list.camera.projection * list.camera.view;
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by meshes in front of them but do not hide one another, so they need no
    // sorting by depth to avoid cut-out squares.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
    glDepthMask(GL_TRUE);
}

// Only neighbours with the same texture share a run, because merging across the list would change
// what is painted over what: textures A, A, B, A make three runs.
void Renderer::AddUiTriangles(const std::vector<UiVertex>& vertices, unsigned texture, const glm::vec4& color) {
    if (vertices.empty()) return;
    if (!texture) texture = white_;
    // `first` is the point count before this item is added, so the run must be opened before the
    // points are appended.
    if (uiRuns_.empty() || uiRuns_.back().texture != texture) uiRuns_.push_back({texture, uiPoints_.size(), 0});
    uiRuns_.back().count += vertices.size();
    for (const UiVertex& v : vertices) uiPoints_.push_back({v.position, v.uv, color});
}

void Renderer::DrawRect(const RectDraw& rect) {
    if (!engine::IsFinite(rect.screenRect) || !engine::IsFinite(rect.color) || rect.screenRect.z <= 0 || rect.screenRect.w <= 0) return;
    // An empty sprite name passes 0, which AddUiTriangles turns into the white texture, leaving
    // the plain colour.
    AddUiTriangles(FillTriangles(rect.screenRect, rect.fillMethod, rect.fillAmount, rect.fillOrigin, rect.clockwise),
                   rect.sprite.empty() ? 0 : SpriteTexture(rect.sprite), rect.color);
}

void Renderer::DrawText(const TextDraw& text) {
    if (text.text.empty() || !engine::IsFinite(text.screenRect) || !engine::IsFinite(text.color) || !std::isfinite(text.fontSize)) return;
    int size = std::clamp(static_cast<int>(std::lround(text.fontSize)), 1, 300);
    // Text wraps at the rectangle's width in whole pixels. With 0, SDL_ttf breaks only at
    // newlines.
    int wrap = std::max(0, static_cast<int>(text.screenRect.z));
    TextEntry* entry = Text(text, size, wrap);
    // A text that failed to render is cached with texture 0 and is skipped here.
    if (!entry || !entry->texture) return;
    glm::vec2 at = AlignInRect(text.screenRect, {entry->width, entry->height}, text.alignment);
    float x0 = at.x, y0 = at.y, x1 = at.x + entry->width, y1 = at.y + entry->height;
    // V is 0 at the bottom edge, which matches the rows UploadTexture has flipped.
    std::vector<UiVertex> v = {{{x0, y0}, {0, 0}}, {{x1, y0}, {1, 0}}, {{x1, y1}, {1, 1}},
                               {{x0, y0}, {0, 0}}, {{x1, y1}, {1, 1}}, {{x0, y1}, {0, 1}}};
    // The glyphs carry the colour; only the alpha is applied again here.
    AddUiTriangles(v, entry->texture, glm::vec4(1, 1, 1, std::clamp(text.color.a, 0.0f, 1.0f)));
}

// Keeps one open font per pixel size until Release. A failed open is not stored, so another text
// may try again, but only the first failure is logged.
TTF_Font* Renderer::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font && !fontFailed_) {
        engine::Log::Error("cannot open font " + fontPath_ + ": " + TTF_GetError());
        fontFailed_ = true;
    }
    if (font) fonts_.emplace(pixelSize, font);
    return font;
}

Renderer::TextEntry* Renderer::Text(const TextDraw& text, int pixelSize, int wrapWidth) {
    // Alignment 5, middle-right, gives column 2. Only the column affects the picture, by lining up
    // wrapped rows; the vertical part is left to AlignInRect, so texts differing only in that
    // share a texture.
    int column = (text.alignment >= 0 && text.alignment <= 8) ? text.alignment % 3 : 0;
    char head[64];
    // Alpha is applied when drawing, so a fading text keeps its texture.
    std::snprintf(head, sizeof head, "%d|%08x|%d|%d|", pixelSize, Pack(glm::vec4(glm::vec3(text.color), 1.0f)), wrapWidth, column);
    // White text "Hi" at size 24, wrapped at 400 and centred, has the key 24|ffffffff|400|1|Hi.
    // The text goes last, so a bar inside it cannot be confused with the fields before it.
    std::string key = head + text.text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TextEntry entry;
    entry.lastFrame = frame_;
    if (TTF_Font* font = Font(pixelSize)) {
        // The font is shared by all texts of this size, so the alignment left by the previous one
        // has to be replaced each time.
        TTF_SetFontWrappedAlign(font, column == 1 ? TTF_WRAPPED_ALIGN_CENTER : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
        auto byte = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
        SDL_Color c{byte(text.color.r), byte(text.color.g), byte(text.color.b), 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), c, static_cast<Uint32>(wrapWidth));
        // The upload expects bytes in R, G, B, A order, and RGBA32 means just that on either byte
        // order of machine.
        SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rgba && rgba->w > 0 && rgba->h > 0) {
            SDL_LockSurface(rgba);
            entry.texture = UploadTexture(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, false);
            SDL_UnlockSurface(rgba);
            entry.width = rgba->w;
            entry.height = rgba->h;
        } else {
            engine::Log::Warning("cannot render text \"" + text.text.substr(0, 40) + "\": " + TTF_GetError());
        }
        // The upload has copied the pixels, so both surfaces can go, including the first one when
        // only the conversion failed.
        if (rgba) SDL_FreeSurface(rgba);
        if (surface) SDL_FreeSurface(surface);
    }
    // Failures are cached too, so a bad string warns once rather than every frame.
    return &texts_.emplace(std::move(key), entry).first->second;
}

void Renderer::EvictTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // With textKeepFrames at 60, a text last drawn in frame 100 is dropped in frame 161. One
        // drawn in this frame has age 0 and always stays, even when the setting is 0 or negative.
        if (frame_ - it->second.lastFrame > static_cast<std::uint64_t>(std::max(textKeepFrames, 0))) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// The result is cached whether it came from a picture or a swatch, so the disk is consulted once
// per name and a PNG added later is not picked up until Release has emptied the cache.
unsigned Renderer::SpriteTexture(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    unsigned texture = 0;
    // Names come from data: keep them inside the sprites folder.
    bool plainName = name.find("..") == std::string::npos && name.find('\\') == std::string::npos && name[0] != '/';
    if (!contentDir_.empty() && plainName) {
        // The name "crate" leads to sprites/crate.png under the content folder.
        std::filesystem::path path = std::filesystem::path(contentDir_) / "sprites" / (name + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            Image image;
            std::string error;
            if (ReadPng(path.string(), image, error))
                texture = UploadTexture(image.rgba.data(), image.width, image.height, image.width * 4, false);
            else
                engine::Log::Warning("sprite " + name + ": " + error + " (drawn as a swatch)");
        }
    }
    // Reached when the name was refused, the file is absent or the PNG could not be read. Nearest
    // filtering keeps the swatch's one-pixel dark edge sharp when it is stretched.
    if (!texture) {
        std::vector<std::uint8_t> px = SwatchPixels(name);
        texture = UploadTexture(px.data(), 16, 16, 16 * 4, true);
    }
    sprites_.emplace(name, texture);
    return texture;
}

} // namespace app::desktop
