/*
 * Owns one windowed run and drives it frame by frame, and supplies a demo scene to show in it. A
 * caller opens the session once, then repeats three steps until Present returns false: poll input,
 * build a draw list, present it. The timings rest on counter marks that Open, PollInput and
 * Present leave for one another, and the quit flag, set by input or by the screenshot, ends the
 * run. The demo's rectangles depend on the window size alone, so a screenshot check can ask for
 * the very ones that were drawn.
 */
#include "app/desktop/DesktopMain.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/GlRenderer.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SynthAudio.h"
#include "app/desktop/Window.h"
#include "engine/core/Log.h"

namespace app::desktop {

DesktopSession::DesktopSession(Options options) : options_(std::move(options)) {}

// Reporting here covers the run however its loop ended. After a failed Open some of the pointers
// are still null, hence the check on the audio.
DesktopSession::~DesktopSession() {
    if (options_.stats && stats_.Count() > 0) engine::Log::Info(stats_.Report());
    if (options_.stats && work_.Count() > 0) engine::Log::Info("work " + work_.Report());
    if (options_.stats && swap_.Count() > 0) engine::Log::Info("swap " + swap_.Report());
    if (audio_) audio_->Close();
    renderer_.reset(); // needs the GL context, so before the window goes
    window_.reset();
}

// The window comes first because the renderer's Init compiles shaders and needs a GL context. A
// failure returns at once and leaves the later members null, so Audio() and GetRenderer() may be
// used only after success.
bool DesktopSession::Open(std::string& error) {
    window_ = std::make_unique<Window>();
    WindowConfig config;
    config.fullscreen = options_.fullscreen;
    config.width = options_.windowWidth;
    config.height = options_.windowHeight;
    if (!window_->Open(config, error)) return false;
    std::string content = options_.contentDir.empty() ? std::string(CATGAME_CONTENT_DIR) : options_.contentDir;
    renderer_ = std::make_unique<Renderer>(content);
    if (!renderer_->Init(error)) return false;
    audio_ = std::make_unique<AudioMixer>();
    audio_->Open(options_.mute);
    // All three marks are taken after loading, so start-up time counts neither in Elapsed nor in
    // the first frame.
    start_ = lastFrame_ = frameStart_ = SDL_GetPerformanceCounter();
    return true;
}

double DesktopSession::Elapsed() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int DesktopSession::Width() const { return window_ ? window_->PixelWidth() : 0; }
int DesktopSession::Height() const { return window_ ? window_->PixelHeight() : 0; }

// Ticks to milliseconds: at 1,000,000 ticks a second, 16,667 ticks are 16.667 ms. The subtraction
// is unsigned, so `from` must not be later than `to`.
double DesktopSession::Milliseconds(unsigned long long from, unsigned long long to) {
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

const FrameInput& DesktopSession::PollInput() {
    frameStart_ = SDL_GetPerformanceCounter();
    const FrameInput& in = input_.Pump(window_.get());
    // The flag is latched: the current frame is still drawn, and Present then returns false.
    if (in.quitRequested) quit_ = true;
    return in;
}

bool DesktopSession::Present(const DrawList& list) {
    if (!window_ || !renderer_) return false;
    renderer_->Render(list, window_->PixelWidth(), window_->PixelHeight());
    if (options_.stats) {
        // The driver's share counts as work; the caller's pacing before the next frame and
        // the swap's wait for the display do not.
        glFinish();
        work_.Add(Milliseconds(frameStart_, SDL_GetPerformanceCounter()));
    }
    // The picture is taken after Render and before Swap, since a swap leaves the back buffer's
    // contents undefined. The first frame at or past the requested time triggers it, and a failed
    // write still ends the run, with exit code 1.
    double shotClock = screenshotClock_ ? screenshotClock_() : Elapsed();
    if (!options_.screenshot.empty() && shotClock >= options_.screenshotAfter) {
        if (!SaveScreenshot(options_.screenshot, window_->PixelWidth(), window_->PixelHeight())) exitCode_ = 1;
        quit_ = true;
    }
    unsigned long long beforeSwap = SDL_GetPerformanceCounter();
    window_->Swap();
    unsigned long long now = SDL_GetPerformanceCounter();
    if (options_.stats) swap_.Add(Milliseconds(beforeSwap, now));
    // Measured from the end of one swap to the end of the next, so pacing and the wait for the
    // display are included, unlike in work_.
    stats_.Add(Milliseconds(lastFrame_, now));
    lastFrame_ = now;
    return !quit_;
}

// In a 1280 x 720 window this is a 64-pixel square at (1180, 620), which leaves 36 pixels to the
// right and top edges.
glm::vec4 DemoMarkerRect(int width, int height) { return {width - 100.0f, height - 100.0f, 64.0f, 64.0f}; }
glm::vec4 DemoBarRect(int, int height) { return {40.0f, height - 150.0f, 380.0f, 28.0f}; }
glm::vec4 DemoTitleRect(int, int height) { return {30.0f, height - 110.0f, 400.0f, 80.0f}; }

DrawList DemoDrawList(int width, int height, float time) {
    DrawList list;
    // A window without height would divide by zero, so it gets a square aspect.
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    list.camera.view = glm::lookAt(glm::vec3(0, 6, 11), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    list.camera.projection = glm::perspective(glm::radians(55.0f), aspect, 0.1f, 100.0f);

    // Scale applies first, then the turn about Y, then the move, so a mesh is sized along its own
    // axes and its position is not scaled.
    auto at = [](glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f), float yaw = 0.0f) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
        m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
        return glm::scale(m, scale);
    };
    list.Add(MeshDraw{MeshKind::Plane, at({0, 0, 0}, glm::vec3(1.5f)), {0.62f, 0.47f, 0.33f, 1}, false, {}, ""});
    list.Add(MeshDraw{MeshKind::Box, at({-3, 0.5f, 0}, glm::vec3(1), time * 0.5f), {0.3f, 0.55f, 0.85f, 1}, false, {}, ""});
    list.Add(MeshDraw{MeshKind::Box, at({3.2f, 0.75f, -1}, glm::vec3(1.5f)), {1, 1, 1, 1}, false, {}, "crate"});
    list.Add(MeshDraw{MeshKind::Box, at({0, 0.6f, 1.5f}, glm::vec3(1.2f), 0.6f), {0.9f, 0.8f, 0.3f, 1}, true,
                      {1.0f, 0.95f, 0.2f, 1}, ""});
    list.Add(MeshDraw{MeshKind::Sphere, at({-1.5f, 0.5f, 3}), {0.85f, 0.3f, 0.35f, 1}, false, {}, ""});
    list.Add(MeshDraw{MeshKind::Sphere, at({1.6f, 0.35f, 3.3f}, glm::vec3(0.7f)), {0.4f, 0.8f, 0.45f, 1}, false, {}, ""});
    // The capsule mesh is 2 m tall, so a Y scale of 1.0 with its centre at height 1 stands it on
    // the floor.
    list.Add(MeshDraw{MeshKind::Capsule, at({-0.5f, 1, -2}, glm::vec3(0.6f, 0.5f, 0.6f) * 2.0f), {0.95f, 0.6f, 0.25f, 1}, false, {}, ""});
    list.Add(MeshDraw{MeshKind::Cylinder, at({4.5f, 0.5f, 2}, glm::vec3(0.8f, 0.5f, 0.8f)), {0.6f, 0.6f, 0.7f, 1}, false, {}, ""});
    list.Add(MeshDraw{MeshKind::Box, at({-2, 0.8f, 2.5f}, glm::vec3(0.5f, 1.6f, 0.5f)), {0.7f, 0.9f, 1.0f, 0.45f}, false, {}, ""});
    // The age wraps every second, which restarts the puff.
    list.Add(ParticleDraw{{0, 2.2f, 1.5f}, 0.25f, {1, 1, 0.6f, 1}, 12, std::fmod(time, 1.0f)});

    float h = static_cast<float>(height);
    list.Add(RectDraw{{20, h - 170, 420, 150}, {0.05f, 0.05f, 0.08f, 0.75f}, "", FillNone, 1, 0, true});
    list.Add(TextDraw{DemoTitleRect(width, height), "Cat Mischief", 44, {1, 1, 1, 1}, 4});
    list.Add(RectDraw{DemoBarRect(width, height), kDemoBarBackColor, "", FillNone, 1, 0, true});
    list.Add(RectDraw{DemoBarRect(width, height), kDemoBarColor, "", FillHorizontal, kDemoBarFill, 0, true});
    list.Add(RectDraw{{width - 220.0f, 30, 120, 120}, {0.2f, 0.2f, 0.25f, 0.8f}, "", FillNone, 1, 0, true});
    // The sine is brought to 0..1 first, so the fill swings between 0.25 and 0.95.
    list.Add(RectDraw{{width - 220.0f, 30, 120, 120}, {0.3f, 0.85f, 0.95f, 1}, "", FillRadial360,
                      0.25f + 0.7f * (0.5f + 0.5f * std::sin(time)), 2, true});
    list.Add(RectDraw{{width - 360.0f, 30, 100, 100}, {1, 1, 1, 1}, "paw_icon", FillRadial90, 0.8f, 0, false});
    list.Add(RectDraw{DemoMarkerRect(width, height), kDemoMarkerColor, "", FillNone, 1, 0, true});
    list.Add(TextDraw{{20, 20, 600, 40}, "WASD move · right-drag look · F11 full screen", 18, {0.9f, 0.9f, 0.9f, 1}, 6});
    return list;
}

int RunDemo(const Options& options) {
    DesktopSession session(options);
    std::string error;
    if (!session.Open(error)) {
        engine::Log::Error("desktop: " + error);
        return 1;
    }
    session.Audio().Play(1, Synthesize("music_loop"), 0.4f, true);
    bool running = true;
    while (running) {
        const FrameInput& in = session.PollInput();
        if (in.KeyDown(Key::Space)) session.Audio().Play(2, Synthesize("cat_meow"), 0.8f, false);
        // Leaves before Present, so this frame is not shown and the exit code stays as it was.
        if (in.KeyDown(Key::Escape)) break;
        running = session.Present(DemoDrawList(session.Width(), session.Height(), static_cast<float>(session.Elapsed())));
    }
    return session.ExitCode();
}

} // namespace app::desktop
