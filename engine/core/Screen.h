#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The window (or the pretend phone screen of a headless run), in pixels.
struct Screen {
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static float dpi();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    // Seconds of inactivity before the screen sleeps; -1 never sleeps.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

} // namespace engine
