/*
 * Saves headless frames as PNG files through libpng. The installed writer resolves the requested
 * name, captures a frame and passes it to writePng, which checks it, encodes into a temporary file
 * and renames that into place. Encoding errors travel by longjmp from the error callback back into
 * encode, which frees libpng's structures and returns false; the message survives in a PngError
 * owned by writePng.
 */
#include "platform/components/screenshot/png_screenshot.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct PngError {
    char text[256] = {};
};

// libpng requires that this handler does not return. The text is copied out first, cut to 255
// characters, because the jump leads to the destruction of the png structure.
void onPngError(png_structp png, png_const_charp message) {
    auto* err = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(err->text, sizeof err->text, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Kept free of C++ objects with destructors between setjmp and the end: a libpng error longjmps back.
bool encode(std::FILE* file, const FrameImage& image, int superSize, std::vector<png_byte>& row, PngError& err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(err.text, sizeof err.text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first passed and nonzero when an error jumps back, so this block serves
    // both failures. Without an info structure the jump point is not set at all. Since info does
    // not change after setjmp, its value is still valid after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!info) std::snprintf(err.text, sizeof err.text, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    const png_uint_32 outW = static_cast<png_uint_32>(image.width) * superSize;
    const png_uint_32 outH = static_cast<png_uint_32>(image.height) * superSize;
    png_init_io(png, file);
    // The picture is large (four times a full screen) and mostly flat: favour speed over size.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, outW, outH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            for (int s = 0; s < superSize; ++s) {
                // Each pixel is repeated sideways. With superSize 3, pixel 1 fills columns 3 to 5,
                // which are bytes 9 to 17.
                png_byte* out = &row[(static_cast<size_t>(x) * superSize + s) * 3];
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            }
        }
        // The widened row is written superSize times, which stretches the picture downwards
        // without building the row again.
        for (int s = 0; s < superSize; ++s) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Status writePng(const std::string& path, const FrameImage& image, int superSize) {
    if (superSize < 1) superSize = 1;
    if (image.width <= 0 || image.height <= 0) return fail("cannot write " + path + ": the picture is empty");
    // pixel() does no bounds check, so a short buffer would be read past its end.
    if (image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        return fail("cannot write " + path + ": the picture's pixels do not match its size");
    // Writing beside the target means that a failed encode leaves an existing picture untouched,
    // and the rename stays within one directory.
    const std::string temp = path + ".part";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return fail("cannot write " + path + ": cannot create " + temp);
    // Allocated here, outside the frame that longjmp returns to, so its destructor runs on failure
    // too.
    std::vector<png_byte> row(static_cast<size_t>(image.width) * superSize * 3);
    PngError err;
    const bool ok = encode(file, image, superSize, row, err);
    // Closing flushes the last buffered bytes, so a full disk may show up only now. The file is
    // closed even after a failed encode, before it is removed or renamed.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!ok || !closed) {
        fs::remove(temp, ec);
        return fail("cannot write " + path + ": " + (ok ? "the disk refused the data" : err.text));
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail("cannot write " + path + ": " + ec.message());
    }
    return okStatus();
}

std::string defaultScreenshotDirectory() {
    // A variable that is set but empty counts as unset here and below; without HOME the path
    // starts at the current directory.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return (fs::path(pictures) / "kickstand").string();
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (fs::path(data) / "kickstand" / "screenshots").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "kickstand" / "screenshots").string();
}

void installPngScreenshots(Engine& engine, const std::string& directory) {
    // The writer keeps this pointer, so the engine must outlive it; the directory is copied.
    Engine* e = &engine;
    engine.screen().writer = [e, directory](const ScreenshotRequest& request) {
        fs::path target(request.file);
        if (target.is_relative()) {
            std::error_code ec;
            // Only relative names get their base directory created. An error here is ignored
            // because writePng then fails to open its file and reports that.
            fs::create_directories(directory, ec);
            target = fs::path(directory) / target;
        }
        if (auto written = writePng(target.string(), captureHeadlessFrame(*e), request.superSize); !written)
            e->log().debug("screenshot: " + written.error());
    };
}

}  // namespace engine
