/*
 * Owns SDL's video subsystem, one window and its GL context, taken in that order by Open and given
 * back in reverse by Close. A failure partway through Open goes to Close, which releases just what
 * was obtained. The window and pixel sizes are cached and read again on opening, on size events
 * and after a full-screen switch.
 */
#include "app/desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace app::desktop {

Window::~Window() { Close(); }

bool Window::Open(const WindowConfig& config, std::string& error) {
    // Opening twice succeeds and changes nothing; the new config is ignored.
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL counts subsystem starts, so Close may quit video only if this window started it.
    ownsVideo_ = true;
    // GL attributes apply to windows and contexts created later, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = config.width, height = config.height;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Without a window manager (a virtual display) nothing grows the window to the screen.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) width = mode.w, height = mode.h;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        // The SDL error text is copied before Close, whose own SDL calls could replace it.
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create a GL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // epoxy packs the version as major * 10 + minor, so 3.3 reads as 33. The query needs a current
    // context, hence the call before it.
    if (epoxy_gl_version() < 33) {
        error = "the GL driver offers version " + std::to_string(epoxy_gl_version()) + ", 33 or newer is needed";
        Close();
        return false;
    }
    // Missing vsync costs only a warning; the window still opens.
    if (config.vsync && SDL_GL_SetSwapInterval(1) != 0)
        engine::Log::Warning(std::string("vsync unavailable: ") + SDL_GetError());
    fullscreen_ = config.fullscreen;
    RefreshSize();
    engine::Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    // The context goes before its window. Clearing each pointer lets Close run again, as the
    // destructor does after an explicit Close.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last subsystem out also releases SDL's own helpers (D-Bus and the like).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    ownsVideo_ = false;
}

void Window::HandleEvent(const SDL_Event& event) {
    if (!window_) return;
    // Key repeats are skipped, or holding F11 would keep flipping the mode.
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat)
        ToggleFullscreen();
    else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                               event.window.event == SDL_WINDOWEVENT_RESIZED))
        RefreshSize();
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    bool want = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Set only after SDL agrees, so a failed switch leaves the flag matching the window.
    fullscreen_ = want;
    RefreshSize();
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::RefreshSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &width_, &height_);
    // On a high-DPI display this can exceed the window size: 1280 units at scale 2 are 2560
    // pixels.
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
}

} // namespace app::desktop
