// The drawn game, rendered for real under SDL's offscreen video driver (EGL on Mesa's software
// renderer): the known screens compared with reference pictures within a tolerance, and the pixels
// that matter checked on their own. Set KICKSTAND_UPDATE_REFERENCES=1 to write new reference pictures.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game_session.h"
#include "platform/components/ui/ui_layout.h"
#include "platform/components/screenshot/png_screenshot.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "window_front.h"
#include "support/result_assert.h"

namespace {

namespace fs = std::filesystem;
using engine::FrameImage;

constexpr int kWidth = 320, kHeight = 180;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

/// Mean colour of a rectangle of the picture (clipped to it).
Rgb mean(const FrameImage& img, int x0, int y0, int x1, int y1) {
    Rgb m;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x, ++n) {
            const uint8_t* p = img.pixel(x, y);
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

int brightPixels(const FrameImage& img, const engine::LayoutRect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height) && y < img.height; ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width) && x < img.width; ++x) {
            const uint8_t* p = img.pixel(std::max(0, x), std::max(0, y));
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++n;
        }
    return n;
}

/// Where two pictures of one scene differ (the pixels that an object drawn in one of them covers):
/// how many pixels, and how many of those fall inside each of the given rectangles.
struct Difference {
    int pixels = 0;
    std::vector<int> inside;
};

Difference differenceOf(const FrameImage& a, const FrameImage& b, const std::vector<engine::LayoutRect>& rects = {}) {
    Difference d;
    d.inside.assign(rects.size(), 0);
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const uint8_t* p = a.pixel(x, y);
            const uint8_t* q = b.pixel(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 45) continue;
            ++d.pixels;
            for (size_t i = 0; i < rects.size(); ++i)
                d.inside[i] += rects[i].contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    return d;
}

FrameImage readPng(const std::string& path) {
    FrameImage img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return img;
    png.format = PNG_FORMAT_RGB;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr)) img = {};
    return img;
}

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "drawn in the dev build only: Mesa's software renderer is not built with the sanitizers";
#endif
        SessionOptions opts;
        opts.frameTime = 1.0 / 60.0;
        session = std::make_unique<GameSession>(opts);
        WindowFrontOptions w;
        w.width = kWidth;
        w.height = kHeight;
        w.hidden = true;
        w.vsync = false;
        w.lowQuality = lowQuality();
        front = std::make_unique<WindowFront>();
        ASSERT_TRUE(testsupport::succeeded(front->open(*session, w)))
            << "the rendering tests need an OpenGL 3.3 context from the offscreen driver";
    }
    void TearDown() override {
        if (session) session->afterFrame = nullptr;
        front.reset();
        session.reset();
    }

    virtual bool lowQuality() const { return false; }
    engine::Engine& eng() { return session->engine(); }
    FrameImage frame() { return front->gameWindow().captureScaled(eng(), 1); }
    engine::LayoutRect rectOf(const std::string& path) {
        engine::UiLayout layout;
        layout.compute(eng(), kWidth, kHeight);
        auto r = layout.rectOf(eng().findIncludingInactive(path));
        EXPECT_TRUE(r.has_value()) << path << " is not laid out";
        return r.value_or(engine::LayoutRect{});
    }
    void press(const std::string& path) {
        auto* b = eng().findIncludingInactive(path)->getComponent<engine::Button>();
        ASSERT_TRUE(b && b->click()) << path;
    }

    /// Compares with the reference picture: the mean difference per channel and the share of pixels
    /// that differ a lot both stay small (software rendering is exact on one machine; other drivers
    /// smooth edges differently).
    void expectLooksLike(const FrameImage& img, const std::string& name) {
        const fs::path ref = fs::path(KICKSTAND_TEST_DIR) / "platform" / "render" / "reference" / (name + ".png");
        if (const char* u = std::getenv("KICKSTAND_UPDATE_REFERENCES"); u && *u == '1') {
            ASSERT_TRUE(testsupport::succeeded(engine::writePng(ref.string(), img, 1)));
            return;
        }
        const FrameImage want = readPng(ref.string());
        ASSERT_EQ(want.width, img.width) << ref << " (refresh with KICKSTAND_UPDATE_REFERENCES=1)";
        ASSERT_EQ(want.height, img.height);
        double total = 0;
        int far = 0;
        for (size_t i = 0; i < img.rgb.size(); i += 3) {
            int d = 0;
            for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(img.rgb[i + k] - want.rgb[i + k]));
            total += d;
            far += d > 64;
        }
        const double pixels = static_cast<double>(img.rgb.size() / 3);
        EXPECT_LT(total / pixels, 4.0) << name << ": mean difference";
        EXPECT_LT(far / pixels, 0.02) << name << ": pixels far from the reference";
        if (HasFailure()) (void)engine::writePng((fs::temp_directory_path() / (name + "-actual.png")).string(), img, 1);
    }

    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowFront> front;
};

TEST_F(RendererTest, ThePlayScreenShowsItsButtonWhereItsRectangleIs) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(0)));
    session->runFrames(2);
    const FrameImage img = frame();
    expectLooksLike(img, "menu_play");
    const engine::LayoutRect play = rectOf("MenuCanvas/PlayPanel/Play");
    // The button's orange fills its rectangle; just above it is the scene, not the button.
    const Rgb inside = mean(img, static_cast<int>(play.x + 4), static_cast<int>(play.y + 4),
                            static_cast<int>(play.x + play.width * 0.25f), static_cast<int>(play.y + play.height * 0.3f));
    EXPECT_GT(inside.r, 200);
    EXPECT_GT(inside.r, inside.b + 100);
    const Rgb above = mean(img, static_cast<int>(play.x + 4), static_cast<int>(play.y - 12),
                           static_cast<int>(play.x + play.width * 0.25f), static_cast<int>(play.y - 4));
    EXPECT_LT(above.r - above.b, 60);
    // The showroom bike and its rider are the middle of the screen, seen whole: next to nothing of
    // them is under a button.
    eng().findIncludingInactive("Showroom/Turntable/Bike0")->setActive(false);
    eng().findIncludingInactive("Showroom/Riders")->setActive(false);
    std::vector<engine::LayoutRect> buttons;
    for (const char* b : {"Play", "Settings", "MoreGames", "RateUs", "Privacy", "Quit"})
        buttons.push_back(rectOf(std::string("MenuCanvas/PlayPanel/") + b));
    const Difference bike = differenceOf(img, frame(), buttons);
    EXPECT_GT(bike.pixels, kWidth * kHeight / 60);
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_LT(bike.inside[i], bike.pixels / 50) << "button " << i;
}

TEST_F(RendererTest, TheCashTextIsDrawn) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(0)));
    session->runFrames(2);
    const engine::LayoutRect cash = rectOf("MenuCanvas/PlayPanel/Cash");
    const int withText = brightPixels(frame(), cash);
    eng().findIncludingInactive("MenuCanvas/PlayPanel/Cash")->getComponent<engine::Text>()->text = "";
    const int without = brightPixels(frame(), cash);
    EXPECT_GT(withText, without + 20);
}

TEST_F(RendererTest, TheShopShowsTheBikeInTheMiddle) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(0)));
    session->runFrames(1);
    press("MenuCanvas/PlayPanel/Play");
    press("MenuCanvas/ModePanel/Amateur");
    press("MenuCanvas/LevelPanel/Pages/Page1/Level01");
    session->runFrames(30);
    const FrameImage img = frame();
    expectLooksLike(img, "menu_shop");
    // Without the bikes the middle of the frame is floor and turntable; with them it changes a lot.
    eng().findIncludingInactive("Showroom/Turntable")->setActive(false);
    const FrameImage empty = frame();
    int changed = 0;
    for (int y = kHeight * 3 / 10; y < kHeight * 7 / 10; ++y)
        for (int x = kWidth * 4 / 10; x < kWidth * 6 / 10; ++x)
            changed += std::abs(img.pixel(x, y)[0] - empty.pixel(x, y)[0]) > 30;
    EXPECT_GT(changed, kWidth * kHeight / 100);
}

TEST_F(RendererTest, LevelOneAtTheSpawnHasASky) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(1)));
    session->runFrames(5);
    const FrameImage img = frame();
    expectLooksLike(img, "level01_spawn");
    const Rgb sky = mean(img, kWidth / 4, kHeight / 20, kWidth * 3 / 4, kHeight / 8);
    EXPECT_GT(sky.b, 150) << "the sky is not black";
    EXPECT_GT(sky.b, sky.r);
    // The intro frames the bike large and clear of the objective's title and its START button.
    const engine::LayoutRect title = rectOf("Canvas/ObjectivePanel/Title");
    const engine::LayoutRect start = rectOf("Canvas/ObjectivePanel/SkipButton");
    eng().findIncludingInactive("Bike0(Clone)")->setActive(false);
    const Difference bike = differenceOf(img, frame(), {title, start});
    EXPECT_GT(bike.pixels, kWidth * kHeight / 60);
    EXPECT_LT(bike.inside[0] + bike.inside[1], bike.pixels / 20);
}

TEST_F(RendererTest, TheTachometerNeedleTurnsOverItsDial) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(1)));
    session->runFrames(2);
    press("Canvas/ObjectivePanel/SkipButton");
    session->runFrames(2);
    press("Canvas/ControlPanel/ButtonsScheme");
    session->runFrames(5);
    engine::GameObject* needle = eng().findIncludingInactive("Canvas/GameplayPanel/Needle");
    ASSERT_TRUE(needle && needle->activeInHierarchy());
    const engine::LayoutRect dial = rectOf("Canvas/GameplayPanel/Tachometer");
    const engine::LayoutRect lowerLeft{dial.x, dial.y + dial.height / 2, dial.width / 2, dial.height / 2};
    const engine::LayoutRect rightHalf{dial.x + dial.width / 2, dial.y, dial.width / 2, dial.height};
    // An idling engine leaves the needle low on the left; at the end stop (a turn of -90) it points right.
    const FrameImage idle = frame();
    needle->transform().setEulerAngles({0, 0, -90});
    const FrameImage top = frame();
    needle->setActive(false);
    const FrameImage bare = frame();
    const Difference atIdle = differenceOf(idle, bare, {lowerLeft, rightHalf});
    const Difference atTop = differenceOf(top, bare, {lowerLeft, rightHalf});
    ASSERT_GT(atIdle.pixels, 10);
    ASSERT_GT(atTop.pixels, 10);
    EXPECT_GT(atIdle.inside[0], atIdle.pixels * 6 / 10);
    EXPECT_GT(atTop.inside[1], atTop.pixels * 6 / 10);
    EXPECT_LT(atTop.inside[0], atTop.pixels / 5);
}

TEST_F(RendererTest, AShadowLeavesNoTraceWhereItsCasterWas) {
    // The shadow map is cleared only where casters are or just were: the floor under a turntable
    // taken away looks as in a window that never drew it.
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(0)));
    session->runFrames(3);
    const FrameImage with = frame();
    eng().findIncludingInactive("Showroom/Turntable")->setActive(false);
    session->runFrames(1);
    const FrameImage after = frame();
    EXPECT_GT(differenceOf(with, after).pixels, kWidth * kHeight / 60) << "the turntable was in view";

    TearDown();
    SetUp();
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(0)));
    eng().findIncludingInactive("Showroom/Turntable")->setActive(false);
    session->runFrames(4);
    EXPECT_EQ(differenceOf(after, frame()).pixels, 0);
}

TEST_F(RendererTest, AMissingSpriteIsAPlainColourSaidOnce) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(0)));
    auto* img = eng().findIncludingInactive("MenuCanvas/PlayPanel/Play")->getComponent<engine::Image>();
    img->sprite = "no_such_picture";
    img->color = {0, 0, 1, 1};
    session->runFrames(3);
    const engine::LayoutRect play = rectOf("MenuCanvas/PlayPanel/Play");
    const Rgb inside = mean(frame(), static_cast<int>(play.x + 2), static_cast<int>(play.y + 2),
                            static_cast<int>(play.x + 12), static_cast<int>(play.y + 8));
    EXPECT_GT(inside.b, 200);
    EXPECT_LT(inside.r, 40);
    EXPECT_EQ(eng().log().count("texture \"no_such_picture\" not found: drawn as a plain colour"), 1);
}

class LowQualityRendererTest : public RendererTest {
protected:
    bool lowQuality() const override { return true; }
};

TEST_F(LowQualityRendererTest, TheHalfResolutionWorldFillsTheWholeFrame) {
    ASSERT_TRUE(testsupport::succeeded(session->loadScene(1)));
    session->runFrames(5);
    const FrameImage img = frame();
    // Stretched over the frame, not left in a corner: each quarter keeps the colour it has at full
    // quality (sky above, track below), and the sky is not black.
    const FrameImage full = readPng((fs::path(KICKSTAND_TEST_DIR) / "platform" / "render" / "reference" / "level01_spawn.png").string());
    ASSERT_EQ(full.width, img.width);
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const int x0 = qx * kWidth / 2, y0 = qy * kHeight / 2, x1 = x0 + kWidth / 2, y1 = y0 + kHeight / 2;
            const Rgb got = mean(img, x0, y0, x1, y1), want = mean(full, x0, y0, x1, y1);
            EXPECT_NEAR(got.r, want.r, 24) << "quarter " << qx << "," << qy;
            EXPECT_NEAR(got.g, want.g, 24) << "quarter " << qx << "," << qy;
            EXPECT_NEAR(got.b, want.b, 24) << "quarter " << qx << "," << qy;
        }
    EXPECT_GT(mean(img, kWidth / 4, kHeight / 20, kWidth * 3 / 4, kHeight / 8).b, 150);
}

}  // namespace
