#pragma once
#include <string>

union SDL_Event;
struct SDL_Window;

namespace app::desktop {

struct WindowConfig {
    std::string title = "Cat Mischief";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;
};

// The game's one SDL window with a GL 3.3 core context.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with `error` set when SDL video or the GL context is unavailable.
    bool Open(const WindowConfig& config, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // F11 toggles full screen; size changes refresh the cached sizes.
    void HandleEvent(const SDL_Event& event);
    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }

    void Swap();
    // Size in window units (what SDL mouse events use) and in framebuffer pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    SDL_Window* Handle() const { return window_; }
    // Reads the sizes again; a full-screen switch may report its new size only later.
    void RefreshSize();

private:

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    int width_ = 0, height_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
};

} // namespace app::desktop
