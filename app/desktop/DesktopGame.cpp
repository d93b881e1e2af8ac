#include "app/desktop/DesktopGame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/GameHost.h"
#include "app/desktop/DesktopMain.h"
#include "app/desktop/EngineInputFeed.h"
#include "app/desktop/MenuCameraInput.h"
#include "app/desktop/SceneDraw.h"
#include "app/desktop/SdlAudioBackend.h"
#include "app/desktop/ServicesOverlay.h"
#include "app/desktop/UrlOpener.h"
#include "app/desktop/Window.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "services/bridge/AndroidBridge.h"
#include "services/sandbox/Sandbox.h"
#include "services/store/Store.h"

namespace app::desktop {
namespace {

// A stall (a breakpoint, a dragged window) must not become one huge step.
constexpr double kMaxFrameSeconds = 0.1;

double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The display's frame time, for when vsync does not hold frames back (virtual displays).
double DisplayFrameSeconds(Window& window) {
    SDL_DisplayMode mode{};
    int display = window.Handle() ? SDL_GetWindowDisplayIndex(window.Handle()) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

} // namespace

int RunDesktop(const Options& options) {
    DesktopSession session(options);
    std::string error;
    if (!session.Open(error)) {
        engine::Log::Error("desktop: " + error);
        return 1;
    }
    engine::Screen::SetSize(session.Width(), session.Height());

    GameHost host(options);
    if (!host.Start()) return 3;
    engine::World& world = host.World();
    // The player sees what the log says about the saved progress, in the title bar.
    if (std::string notice = engine::Prefs::Notice(); !notice.empty())
        SDL_SetWindowTitle(session.GetWindow().Handle(), ("Cat Mischief - " + notice).c_str());

    auto audio = std::make_shared<SdlAudioBackend>(session.Audio());
    if (auto* system = world.GetSystem<engine::AudioSystem>()) system->SetBackend(audio);
    InstallDesktopUrlOpener();
    services::AndroidBridge::clipboard = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    session.SetScreenshotClock([&world] { return world.Time().realtimeSinceStartup; });
    engine::Application::SetFocused(true);

    EngineInputFeed feed;
    MenuCameraInput menuCamera;
    const double minFrame = DisplayFrameSeconds(session.GetWindow());
    Uint64 last = SDL_GetPerformanceCounter();
    bool playerQuit = false;
    while (!world.QuitRequested()) {
        const FrameInput& in = session.PollInput();
        if (in.quitRequested) {
            playerQuit = true;
            break;
        }
        engine::Screen::SetSize(session.Width(), session.Height());
        if (in.focusLost) engine::Application::SetFocused(false);
        // While a full-screen ad or the store's update holds the screen the game stays in the background.
        if (in.focusGained && !services::AdScreen::Current() &&
            services::StoreScreen::Current().view != services::StoreView::Immediate)
            engine::Application::SetFocused(true);
        // The outside world's overlays sit over the game and take the presses on them.
        const bool overlayTook =
            in.mouseDown[MouseLeft] && HandleServicesOverlayPress(in.mousePosition, session.Width(), session.Height());
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = Seconds(last, now);
        last = now;
        if (!std::isfinite(dt) || dt < 0) dt = minFrame;
        float step = static_cast<float>(std::min(dt, kMaxFrameSeconds));
        if (!overlayTook) {
            feed.Feed(in, step); // the look is mapped for the step the world runs with
            menuCamera.Feed(in);
        }
        world.Frame(step);
        if (world.QuitRequested()) break;
        audio->Sync();
        ReapChildren();

        DrawList frame = BuildSceneDraw(world, session.Width(), session.Height());
        AddServicesOverlay(frame, session.Width(), session.Height());
        if (!session.Present(frame)) {
            playerQuit = true; // the screenshot is taken: leave as the player would
            break;
        }
        double spent = Seconds(last, SDL_GetPerformanceCounter());
        if (spent < minFrame - 0.002) SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
    }
    // Quitting as the player would: the game hears OnApplicationQuit and saves.
    if (playerQuit && !world.QuitRequested()) world.Quit();
    if (auto* system = world.GetSystem<engine::AudioSystem>()) system->SetBackend(nullptr);
    engine::Application::urlOpener = nullptr;
    services::AndroidBridge::clipboard = nullptr;
    session.Audio().StopAll();
    ReapChildren();
    return session.ExitCode();
}

} // namespace app::desktop
