/*
 * Writes PNG files into a per-test scratch folder and decodes them with libpng to check size,
 * pixels and error handling. Some tests call writePng directly with a small image; others install
 * the writer on an engine and go through captureScreenshot. The fixture empties the folder before
 * each test and removes it afterwards, so leftovers cannot satisfy a check.
 */
#include "platform/components/screenshot/png_screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/result_assert.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
    png_uint_32 width = 0, height = 0;
    int colorType = -1;
    std::vector<std::vector<png_byte>> rows;
};

// Reads a PNG back with libpng's simplified reader.
bool readPng(const std::string& path, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asking for RGB makes libpng convert any input to three 8-bit channels, so tests can index a
    // row as x * 3 + channel. It must be set before the buffer is sized, because PNG_IMAGE_SIZE
    // depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which matches the slicing below.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    out.width = image.width;
    out.height = image.height;
    const size_t stride = PNG_IMAGE_ROW_STRIDE(image);
    for (png_uint_32 y = 0; y < image.height; ++y)
        out.rows.emplace_back(pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride);
    return true;
}

class PngScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Parameterized test names contain a slash, as
        // in EnlargesEveryPixelIntoABlock/One, so the path can be two levels deep and needs
        // create_directories.
        dir = fs::path(::testing::TempDir()) / ("shots_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

struct SizeCase {
    const char* name;
    int superSize;
};

class PngSuperSize : public PngScreenshot, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PngSuperSize, EnlargesEveryPixelIntoABlock) {
    engine::FrameImage img = engine::FrameImage::filled(3, 2, engine::Color::black());
    // Row 1 times width 3 plus column 2 is pixel 5, so its red byte is at index 15.
    img.rgb[(1 * 3 + 2) * 3 + 0] = 200;  // pixel (2, 1) red-ish
    const std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(testsupport::succeeded(engine::writePng(file, img, GetParam().superSize)));
    Decoded d;
    ASSERT_TRUE(readPng(file, d));
    // Mirrors the expected clamping: a factor of 0 must give the same 3 by 2 picture as 1.
    const int s = GetParam().superSize < 1 ? 1 : GetParam().superSize;
    EXPECT_EQ(d.width, 3u * s);
    EXPECT_EQ(d.height, 2u * s);
    for (png_uint_32 y = 0; y < d.height; ++y)
        for (png_uint_32 x = 0; x < d.width; ++x) {
            // Integer division maps an output pixel to its source. With factor 4 the picture is 12
            // by 8, and the red block covers x 8 to 11 and y 4 to 7.
            const bool red = x / s == 2 && y / s == 1;
            EXPECT_EQ(d.rows[y][x * 3], red ? 200 : 0) << x << "," << y;
        }
    EXPECT_FALSE(fs::exists(file + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Factors, PngSuperSize,
                         ::testing::Values(SizeCase{"One", 1}, SizeCase{"Four", 4}, SizeCase{"ZeroMeansOne", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PngScreenshot, TheInstalledWriterSavesTheHeadlessFrameAtTheAskedSizeAndOverwrites) {
    engine::Engine eng;
    eng.screen().width = 16;
    eng.screen().height = 9;
    eng.materials().skybox = eng.materials().get("Sky");
    eng.materials().skybox->color = engine::Color(0, 1, 0, 1);
    engine::installPngScreenshots(eng, (dir / "pictures").string());
    eng.screen().captureScreenshot("Zop.png", 4);
    // Garbage replaces the first picture, so the decode below succeeds only if the second capture
    // really rewrites the file.
    std::ofstream(dir / "pictures" / "Zop.png", std::ios::trunc) << "not a picture";
    eng.screen().captureScreenshot("Zop.png", 4);  // replaces the file whole
    Decoded d;
    ASSERT_TRUE(readPng((dir / "pictures" / "Zop.png").string(), d));
    // The 16 by 9 screen times 4 gives 64 by 36.
    EXPECT_EQ(d.width, 64u);
    EXPECT_EQ(d.height, 36u);
    // Row 10, column 5 must carry the sky's green: channel 1 full, channel 0 zero.
    EXPECT_EQ(d.rows[10][5 * 3 + 1], 255);
    EXPECT_EQ(d.rows[10][5 * 3 + 0], 0);
}

TEST_F(PngScreenshot, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
    const std::string file = (dir / "missing" / "shot.png").string();
    const engine::Status written = engine::writePng(file, engine::FrameImage::filled(2, 2, engine::Color::white()), 1);
    ASSERT_FALSE(written.ok());
    // rfind with position 0 tests for a prefix, leaving the reason after the colon free to vary.
    EXPECT_EQ(written.error().rfind("cannot write " + file + ": ", 0), 0u) << written.error();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(engine::writePng(file, engine::FrameImage{}, 1).ok());

    engine::Engine eng;
    engine::installPngScreenshots(eng, (dir / "pictures").string());
    eng.screen().captureScreenshot(file, 1);  // absolute, into a folder that does not exist
    // The failed capture is detected through the log: some Debug line has to contain the full
    // path.
    bool logged = false;
    for (const auto& l : eng.log().lines()) logged = logged || (l.level == engine::LogLevel::Debug && l.text.find(file) != std::string::npos);
    EXPECT_TRUE(logged);
}

}  // namespace
