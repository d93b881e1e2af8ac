/*
 * Reads and writes 8-bit RGBA PNG files through libpng, and saves the window's back buffer as one.
 * WritePng and ReadPng open and close the file and word the error, while WriteRows and ReadRows
 * drive libpng. A libpng error puts its text in the caller's PngMessage and jumps back to the
 * setjmp of the row function, which frees its structures and returns false. Images are held top
 * row first, four bytes per pixel without padding.
 */
#include "app/desktop/Screenshot.h"

#include <epoxy/gl.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace app::desktop {
namespace {

// libpng reports through longjmp; these keep only plain data on the stack between
// setjmp and the calls that may jump.
struct PngMessage {
    // Stays empty when libpng raised no error, for example when only fclose failed; the callers
    // then leave the detail off.
    char text[256] = {};
};

// libpng requires that an error handler does not return, hence the jump. Longer messages are cut
// to 255 characters.
void OnPngError(png_structp png, png_const_charp message) {
    auto* m = static_cast<PngMessage*>(png_get_error_ptr(png));
    if (m) std::snprintf(m->text, sizeof m->text, "%s", message);
    png_longjmp(png, 1);
}

// Without a handler of its own libpng would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

bool WriteRows(std::FILE* file, int width, int height, const std::uint8_t* rgba, PngMessage* message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the first pass and 1 when OnPngError jumps here. Both png and info are set
    // before it and not changed until cleanup, so they still hold their values after a jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Returns the pixels through `out` (malloc'd by the caller's size once known).
bool ReadRows(std::FILE* file, int* width, int* height, std::vector<std::uint8_t>* out, PngMessage* message) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // The pointer is set before setjmp and never reassigned, so it can be deleted after a jump
    // even though the vector behind it has been resized.
    std::vector<png_bytep>* rows = new std::vector<png_bytep>();
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // png_error lands in the cleanup above. The limit also caps the pixel buffer at 16384 x 16384
    // x 4 bytes, 1 GiB.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "image size out of range");
    png_byte colorType = png_get_color_type(png, info);
    // From here to the filler, each transform brings one kind of input closer to the single layout
    // Image holds: 8-bit RGBA.
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Opaque alpha is added only where neither an alpha channel nor a tRNS chunk supplies one.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Makes png_get_rowbytes report the size after the transforms: an RGB file 100 pixels wide
    // then gives 400, not 300.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unsupported pixel layout");
    out->assign(static_cast<size_t>(w) * h * 4, 0);
    rows->resize(h);
    // These point into `out`, so it must not be resized until the image is read.
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = out->data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

} // namespace

const std::uint8_t* Image::PixelFromBottom(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < static_cast<size_t>(width) * height * 4)
        return nullptr;
    // Counts y upwards although rows are stored downwards: in a 10 x 4 image, (2, 0) lies in row
    // 3, at byte (3 * 10 + 2) * 4 = 128.
    return rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    // WriteRows gets a bare pointer and reads height full rows from it, so the size must match
    // exactly.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": image has no pixels or the wrong size";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    PngMessage message;
    bool ok = WriteRows(file, image.width, image.height, image.rgba.data(), &message);
    // fclose comes first so that it runs even after a failed write; it can itself fail while
    // flushing buffered data.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) error = path + ": PNG write failed" + (message.text[0] ? std::string(": ") + message.text : "");
    return ok;
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    PngMessage message;
    // Read into a local, so the caller's image is untouched on failure.
    Image loaded;
    bool ok = ReadRows(file, &loaded.width, &loaded.height, &loaded.rgba, &message);
    std::fclose(file);
    if (!ok) {
        error = path + ": not a readable PNG" + (message.text[0] ? std::string(": ") + message.text : "");
        return false;
    }
    image = std::move(loaded);
    return true;
}

// Needs a current GL context, and must run after drawing but before the buffers are swapped, when
// the back buffer's content becomes undefined. Leaves framebuffer 0 bound.
bool SaveScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::Log::Error("screenshot " + path + ": window has no size");
        return false;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        engine::Log::Error("screenshot " + path + ": reading the framebuffer failed (GL error " + std::to_string(e) + ")");
        return false;
    }
    // GL rows start at the bottom; PNG rows at the top.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in; with a height of 5, rows 0 and 4 then 1 and 3 change places
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.rgba.data() + y * stride;
        std::uint8_t* b = image.rgba.data() + (height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    // Alpha left in the framebuffer by blending would make parts of the picture see-through.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    std::string error;
    if (!WritePng(path, image, error)) {
        engine::Log::Error("screenshot " + error);
        return false;
    }
    engine::Log::Info("screenshot written to " + path);
    return true;
}

} // namespace app::desktop
