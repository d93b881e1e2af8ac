#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/Options.h"
#include "app/desktop/DrawList.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/InputEvents.h"

namespace app::desktop {

class Window;
class Renderer;
class AudioMixer;

// One desktop run: window, renderer, audio and the `--screenshot/--after/--stats` options.
// Per frame: PollInput(), build a DrawList, Present(list).
class DesktopSession {
public:
    explicit DesktopSession(Options options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // False with `error` set when the window or renderer cannot start. A missing audio
    // device is only a warning.
    bool Open(std::string& error);
    const FrameInput& PollInput();
    // Renders, writes the screenshot once it is due, swaps. False once the run should end
    // (quit requested, or the screenshot was taken).
    bool Present(const DrawList& list);
    // 0, or 1 when the screenshot could not be written.
    int ExitCode() const { return exitCode_; }
    // Seconds since Open.
    double Elapsed() const;
    // What `--after` counts (the game's time for the player); Elapsed when unset.
    void SetScreenshotClock(std::function<double()> clock) { screenshotClock_ = std::move(clock); }
    int Width() const;
    int Height() const;

    Window& GetWindow() { return *window_; }
    Renderer& GetRenderer() { return *renderer_; }
    AudioMixer& Audio() { return *audio_; }
    const FrameStats& Stats() const { return stats_; }
    // With --stats: each frame's own work from PollInput until GL has finished, without the
    // pacing between frames or the swap; and the swap alone (with vsync, the wait for the display).
    const FrameStats& WorkStats() const { return work_; }
    const FrameStats& SwapStats() const { return swap_; }

private:
    Options options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioMixer> audio_;
    InputPump input_;
    static double Milliseconds(unsigned long long from, unsigned long long to);

    FrameStats stats_, work_, swap_;
    unsigned long long start_ = 0, lastFrame_ = 0, frameStart_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    std::function<double()> screenshotClock_;
};

// The demo frame: floor, boxes, spheres, an outlined box, particles, a UI panel with a
// filled bar, a radial fill and the title.
DrawList DemoDrawList(int width, int height, float time);
// A plain rect of the demo (no sprite, opaque) and its colour, for checking screenshots.
glm::vec4 DemoMarkerRect(int width, int height);
inline constexpr glm::vec4 kDemoMarkerColor{0.85f, 0.25f, 0.30f, 1.0f};
// The demo's bar and its fill (horizontal, from the left).
glm::vec4 DemoBarRect(int width, int height);
inline constexpr float kDemoBarFill = 0.6f;
inline constexpr glm::vec4 kDemoBarColor{1.0f, 0.6f, 0.1f, 1.0f};
inline constexpr glm::vec4 kDemoBarBackColor{0.1f, 0.1f, 0.12f, 1.0f};
glm::vec4 DemoTitleRect(int width, int height);

// Opens the window and shows the demo until closed (or `--screenshot FILE --after S`).
// Returns the process exit status.
int RunDemo(const Options& options);

} // namespace app::desktop
