/*
 * Draws named sprites from simple shapes queued in a UiBatch, with PNG files for names that have
 * no built-in look. draw first folds the button look into the colour, giving a tint that is
 * multiplied into the shapes' own colours, then walks a chain of name tests in which the first
 * match wins. Names that reach its end go to texture, which tries a file once and remembers the
 * result in textures_, failure included. Shapes are placed by fractions of the given rectangle,
 * while borders follow the canvas scale.
 */
#include "platform/render/sprite_looks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <epoxy/gl.h>
#include <png.h>

#include "platform/services/log.h"
#include "platform/services/result.h"
#include "platform/render/ui_batch.h"

namespace render {

using engine::Color;

// The two halves meet at k = 1, which changes nothing. Above 1 each channel covers k - 1 of its
// distance to white: 0.4 at k = 1.5 becomes 0.4 + 0.6 x 0.5 = 0.7. White is reached at 2, so k
// belongs between 0 and 2.
Color shade(const Color& c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = k - 1;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

namespace {

/// A PNG file as an RGBA texture; fails with what the warning line says after the texture's name.
engine::Result<unsigned> readTexture(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return engine::fail("not found");
    // Stays 0 until the pixels are decoded, so the one test at the end covers both ways the read
    // can fail.
    unsigned id = 0;
    png_image img{};
    // libpng's simplified reader wants a zeroed image with its version set. The format is chosen
    // between the two read calls because PNG_IMAGE_SIZE depends on it: 4 bytes a pixel here,
    // whatever the file holds.
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&img, file.c_str())) {
        img.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(img));
        if (png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(img.width), static_cast<GLsizei>(img.height),
                         0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // The default minifying filter expects mipmaps and none are uploaded, so without this
            // line the texture would be incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        png_image_free(&img);
    }
    if (!id) return engine::fail("could not be read from " + file);
    return id;
}

Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

Color applyLook(Color c, ButtonLook look) {
    switch (look) {
        case ButtonLook::Pressed: return shade(c, 0.72f);
        case ButtonLook::Disabled: {
            const float g = (c.r + c.g + c.b) / 3 * 0.8f;
            return {g, g, g, c.a * 0.6f};
        }
        default: return c;
    }
}

/// The dial under the HUD's needle: engine speed in thousands, 0 at the bottom left and the end stop
/// (5300) at the right, the way the needle turns (175 - rpm / 20 degrees), with a red zone from 4500.
void drawTachometer(UiBatch& b, float x, float y, float w, float h, const Color& tint) {
    const float side = std::min(w, h), r = side / 2, cx = x + w / 2, cy = y + h / 2;
    b.disc(cx - r, cy - r, side, side, mul({0.04f, 0.06f, 0.11f, 0.82f}, tint));
    b.disc(cx - r, cy - r, side, side, mul({0.8f, 0.82f, 0.88f, 0.95f}, tint), 0.94f);
    // Degrees as spoke takes them, counter-clockwise from straight up: 0 gives 175, nearly
    // straight down and a little left, 3500 gives 0, straight up, and 5300 gives -90, to the
    // right.
    const auto turnAt = [](float rpm) { return 175.0f - rpm / 20.0f; };
    const Color white = mul({0.95f, 0.95f, 0.97f, 1}, tint), red = mul({1, 0.25f, 0.15f, 1}, tint);
    // Steps of 250 end at 5250, so the end stop at 5300 gets its own spoke after the loop.
    // Thousands pass the half test too, so major is asked first.
    for (int rpm = 0; rpm <= 5300; rpm += 250) {
        const bool major = rpm % 1000 == 0, half = rpm % 500 == 0;
        const float len = major ? r * 0.2f : half ? r * 0.13f : r * 0.08f;
        const float thick = std::max(1.5f, major ? r * 0.05f : r * 0.028f);
        b.spoke(cx, cy, turnAt(static_cast<float>(rpm)), r * 0.86f - len, r * 0.86f, thick, rpm >= 4500 ? red : white);
    }
    b.spoke(cx, cy, turnAt(5300), r * 0.6f, r * 0.86f, std::max(1.5f, r * 0.05f), red);  // the end stop
    const float digit = r * 0.24f, ring = r * 0.48f;
    for (int k = 0; k <= 5; ++k) {
        const float rad = turnAt(1000.0f * static_cast<float>(k)) * 3.14159265f / 180.0f;
        // Both parts are subtracted to match spoke's direction, so each digit lines up with its
        // tick. The text box is then centred on this point.
        const float dx = cx - std::sin(rad) * ring, dy = cy - std::cos(rad) * ring;
        b.textBox(std::to_string(k), dx - digit, dy - digit / 2, digit * 2, digit, digit, k >= 5 ? red : white);
    }
    b.textBox("x1000", cx + r * 0.12f, cy + r * 0.34f, r * 0.62f, r * 0.22f, r * 0.17f, mul({0.7f, 0.72f, 0.78f, 1}, tint));
}

}  // namespace

SpriteLooks::~SpriteLooks() {
    for (auto& [_, t] : textures_)
        if (t) glDeleteTextures(1, &t);
}

// A failed name is stored as 0, so its file is tried and its warning written once. A later change
// of folder does not make a stored name be tried again.
unsigned SpriteLooks::texture(const std::string& name, engine::Log& log) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    engine::Result<unsigned> read = engine::fail("not found");
    if (!folder_.empty() && !name.empty()) read = readTexture((std::filesystem::path(folder_) / (name + ".png")).string());
    if (!read) log.warning("texture \"" + name + "\" " + read.error() + ": drawn as a plain colour");
    const unsigned id = read.valueOr(0u);
    textures_[name] = id;
    return id;
}

// The order of the tests matters: wheel_lock has to be met before the wheel_ prefix, or it would
// be drawn as a wheel.
void SpriteLooks::draw(UiBatch& b, engine::Log& log, const std::string& sprite, float x, float y, float w, float h,
                       const Color& color, float fill, ButtonLook look, float scale, float turn) {
    if (w <= 0 || h <= 0) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    // Faces and bars use fw and so are cut from the right; locks, dials and the highlight frame
    // keep the full w.
    const float fw = w * fill;
    const float s = std::max(scale, 0.05f);
    const Color tint = applyLook(color, look);
    const auto plain = [&](const Color& base) { b.solid(x, y, fw, h, mul(base, tint)); };

    if (sprite == "button" || sprite == "level_button" || sprite == "price_tag") {
        const Color base = sprite == "button"         ? Color{1.0f, 0.62f, 0.12f, 1}
                           : sprite == "level_button" ? Color{0.18f, 0.55f, 0.95f, 1}
                                                      : Color{1.0f, 0.85f, 0.2f, 1};
        b.rounded(x, y, fw, h, std::min(h * 0.3f, 40 * s), 5 * s, mul(base, tint));
    } else if (endsWith(sprite, "_background")) {
        // Screen backgrounds leave the 3D scene in view: dark bands at the top and bottom only.
        const Color band = mul({0.03f, 0.08f, 0.2f, 0.55f}, tint);
        b.solid(x, y, fw, h * 0.16f, band);
        b.solid(x, y + h * 0.84f, fw, h * 0.16f, band);
    } else if (sprite == "backdrop") {
        // Behind a level's panel: the game stays in view, dimmed, so the panel reads over it.
        b.solid(x, y, w, h, mul({0.02f, 0.03f, 0.08f, 0.62f}, tint));
    } else if (sprite == "notice_box") {
        b.rounded(x, y, fw, h, 28 * s, 4 * s, mul({0.1f, 0.13f, 0.24f, 0.95f}, tint));
    } else if (sprite == "coin_strip") {
        b.rounded(x, y, fw, h, h / 2, 3 * s, mul({0.08f, 0.1f, 0.18f, 0.85f}, tint));
        b.disc(x + h * 0.1f, y + h * 0.1f, h * 0.8f, h * 0.8f, mul({1.0f, 0.8f, 0.1f, 1}, tint));
        b.disc(x + h * 0.25f, y + h * 0.25f, h * 0.5f, h * 0.5f, mul({0.9f, 0.6f, 0.05f, 1}, tint), 0.6f);
    } else if (sprite == "level_lock" || sprite == "wheel_lock" || sprite == "lock_badge") {
        b.rounded(x, y, w, h, std::min(h * 0.3f, 40 * s), 0, mul({0.05f, 0.05f, 0.1f, 0.6f}, tint));
        // On a level or wheel tile the lock sits in the top right corner, leaving the tile's number or
        // wheel in view; the mode badge is all lock.
        const bool corner = sprite != "lock_badge";
        // On a 100 x 100 tile the corner lock is 26 wide and starts at 100 - 31.2 = 68.8, leaving
        // 5.2 to the right edge.
        const float side = std::min(w, h) * (corner ? 0.26f : 0.5f);
        const float lx = corner ? x + w - side * 1.2f : x + (w - side) / 2;
        const float ly = corner ? y + side * 0.35f : y + (h - side) / 2;
        // The ring goes down first, so the body drawn next hides its lower part.
        b.disc(lx + side * 0.2f, ly - side * 0.05f, side * 0.6f, side * 0.6f, mul({0.95f, 0.8f, 0.3f, 1}, tint), 0.6f);
        b.rounded(lx, ly + side * 0.3f, side, side * 0.7f, side * 0.12f, 2 * s, mul({0.95f, 0.8f, 0.3f, 1}, tint));
    } else if (sprite == "pointing_hand") {
        // The "tap here" highlight: a bright frame around the button it sits on, leaving its face and
        // label clear.
        const float t = std::max(2.0f, std::min({8 * s, w * 0.2f, h * 0.2f}));
        const Color glow = mul({1.0f, 0.95f, 0.45f, 0.95f}, tint), edge = mul({1, 1, 1, 0.9f}, tint);
        b.rounded(x, y, w, t, t / 2, 0, glow);
        b.rounded(x, y + h - t, w, t, t / 2, 0, glow);
        b.rounded(x, y, t, h, t / 2, 0, glow);
        b.rounded(x + w - t, y, t, h, t / 2, 0, glow);
        const float e = t * 0.35f;
        b.solid(x + t, y + t * 0.5f - e / 2, w - 2 * t, e, edge);
        b.solid(x + t, y + h - t * 0.5f - e / 2, w - 2 * t, e, edge);
    } else if (sprite == "steering_wheel") {
        // Rim, three spokes and a hub, in the square centred in the rectangle.
        const float side = std::min(w, h), sx = x + (w - side) / 2, sy = y + (h - side) / 2;
        const Color rim = mul({0.12f, 0.12f, 0.14f, 0.9f}, tint), spoke = mul({0.35f, 0.36f, 0.4f, 0.9f}, tint);
        b.disc(sx, sy, side, side, rim, 0.74f);
        b.solid(sx + side * 0.1f, sy + side * 0.46f, side * 0.8f, side * 0.08f, spoke);
        b.solid(sx + side * 0.46f, sy + side * 0.5f, side * 0.08f, side * 0.4f, spoke);
        b.disc(sx + side * 0.36f, sy + side * 0.36f, side * 0.28f, side * 0.28f, rim);
    } else if (sprite == "paint_swatch") {
        // The backing takes just the tint's alpha, so it stays white around whatever paint colour
        // the tint carries.
        b.disc(x, y, w, h, mul({1, 1, 1, 1}, {1, 1, 1, tint.a}));
        b.disc(x + w * 0.08f, y + h * 0.08f, w * 0.84f, h * 0.84f, tint);
    } else if (startsWith(sprite, "wheel_")) {
        // An unlisted wheel_ name gets the grey rim, and so never reaches the texture folder.
        const Color rim = sprite == "wheel_gold"     ? Color{1.0f, 0.8f, 0.2f, 1}
                          : sprite == "wheel_carbon" ? Color{0.25f, 0.25f, 0.28f, 1}
                          : sprite == "wheel_blade"  ? Color{0.3f, 0.7f, 1.0f, 1}
                          : sprite == "wheel_star"   ? Color{0.95f, 0.3f, 0.3f, 1}
                          : sprite == "wheel_spoke"  ? Color{0.85f, 0.85f, 0.9f, 1}
                                                     : Color{0.6f, 0.6f, 0.65f, 1};
        b.rounded(x, y, w, h, 24 * s, 3 * s, mul({0.15f, 0.2f, 0.35f, 0.9f}, tint));
        b.disc(x + w * 0.1f, y + h * 0.1f, w * 0.8f, h * 0.8f, mul({0.08f, 0.08f, 0.08f, 1}, tint), 0.62f);
        // The tyre's hole is 0.8 x 0.62 = 0.496 of the width and the rim is 0.56, so the rim
        // overlaps the tyre and no gap shows.
        b.disc(x + w * 0.22f, y + h * 0.22f, w * 0.56f, h * 0.56f, mul(rim, tint), 0.3f);
    } else if (endsWith(sprite, "_on") || endsWith(sprite, "_off")) {
        const bool on = endsWith(sprite, "_on");
        b.disc(x, y, w, h, mul(on ? Color{0.2f, 0.8f, 0.3f, 1} : Color{0.85f, 0.2f, 0.2f, 1}, tint));
    } else if (sprite == "title_glow") {
        b.disc(x, y, w, h, mul({1, 0.9f, 0.5f, 0.12f}, tint));
    } else if (sprite == "lifebar" || sprite == "loading" || sprite == "bar") {
        // The track spans the full width and ignores the tint's colour, so an empty bar still
        // shows. At fill 0 the batch drops the second shape for having no width.
        b.rounded(x, y, w, h, h / 2, 0, mul({0, 0, 0, 0.4f}, {1, 1, 1, tint.a}));
        b.rounded(x, y, fw, h, h / 2, 2 * s, mul({0.3f, 0.85f, 0.35f, 1}, tint));
    } else if (sprite == "needle") {
        // A pointer turning about the middle of its rectangle, straight up when unturned, with a hub.
        const float r = std::max(w, h) / 2, cx = x + w / 2, cy = y + h / 2;
        // The negative start puts a short tail behind the pivot, so the needle runs from -0.16 to
        // 0.8 of the radius.
        b.spoke(cx, cy, turn, -r * 0.16f, r * 0.8f, std::max(3.0f, r * 0.075f), mul({1, 0.32f, 0.15f, 1}, tint));
        b.disc(cx - r * 0.13f, cy - r * 0.13f, r * 0.26f, r * 0.26f, mul({0.12f, 0.12f, 0.14f, 1}, tint));
        b.disc(cx - r * 0.13f, cy - r * 0.13f, r * 0.26f, r * 0.26f, mul({0.85f, 0.85f, 0.9f, 1}, tint), 0.7f);
    } else if (sprite == "tachometer") {
        drawTachometer(b, x, y, w, h, tint);
    } else if (sprite.empty()) {
        plain({1, 1, 1, 1});
    } else if (unsigned t = texture(sprite, log)) {
        // fill is also the right edge in the texture, so the picture is cut and not squeezed: 0.25
        // draws its left quarter at a quarter of the width.
        b.texture(x, y, fw, h, t, tint, fill);
    } else {
        plain({1, 1, 1, 1});
    }
}

}  // namespace render
