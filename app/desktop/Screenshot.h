#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app::desktop {

// 8-bit RGBA pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Pixel at (x, y) with y counted from the bottom row, as GL and our UI rects do.
    const std::uint8_t* PixelFromBottom(int x, int y) const;
};

// False with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string& error);
// Any PNG colour type becomes RGBA. False with `error` set.
bool ReadPng(const std::string& path, Image& image, std::string& error);

// Reads the default framebuffer's back buffer (call after rendering, before the swap)
// and writes it as a PNG. False with a logged error on failure.
bool SaveScreenshot(const std::string& path, int width, int height);

} // namespace app::desktop
