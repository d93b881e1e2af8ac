#include "engine/core/Screen.h"

namespace engine {
namespace {
int screenWidth = 1920;
int screenHeight = 1080;
ScreenOrientation screenOrientation = ScreenOrientation::LandscapeLeft;
int screenSleep = -2; // the platform's default
} // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int w, int h) {
    // A minimised window reports 0: keep a usable size so nothing divides by it.
    screenWidth = w > 0 ? w : 1;
    screenHeight = h > 0 ? h : 1;
}
float Screen::dpi() { return 96.0f; }
ScreenOrientation Screen::orientation() { return screenOrientation; }
void Screen::SetOrientation(ScreenOrientation o) { screenOrientation = o; }
int Screen::sleepTimeout() { return screenSleep; }
void Screen::SetSleepTimeout(int s) { screenSleep = s; }

} // namespace engine
