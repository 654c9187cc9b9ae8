/*
 * Collects the flat shapes, pictures and text of a frame as quads and draws them with few GL
 * calls. init builds one shader program per kind of quad and the shared buffers; after that a
 * frame goes begin, the shape calls, end. Shape calls work out four corners in window pixels, y
 * growing downwards, and corners files them into runs of one kind and texture, held in runs_.
 * flush then joins the runs into one vertex buffer and draws them in order.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <epoxy/gl.h>

namespace render {

namespace {

// Maps window pixels to clip space with y turned over: in a window 800 wide, x = 200 becomes 200 /
// 800 x 2 - 1 = -0.5, and y = 0 becomes 1, the top. The local position is interpolated so the
// fragment code can measure pixels from the quad's centre.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec3 aParam;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor; out vec2 vLocal; out vec2 vHalf; out vec2 vParam;
void main() {
    vUv = aUv; vColor = aColor; vLocal = aShape.xy; vHalf = aShape.zw; vParam = aParam.xy;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";

// One program per kind of quad: a software renderer runs every branch of a shader for every pixel,
// so a shared shader would pay for all kinds (two texture lookups and both distance fields) at each one.
const char* kFragment = R"(
in vec2 vUv; in vec4 vColor; in vec2 vLocal; in vec2 vHalf; in vec2 vParam;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if MODE == 1
    c.a *= texture(uTex, vUv).r;
#elif MODE == 2
    float r = min(vParam.x, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - (vHalf - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float inner = clamp(0.5 - (d + vParam.y), 0.0, 1.0);
    float shade = 1.0 - 0.16 * (vLocal.y / max(vHalf.y, 1.0));
    c.rgb = mix(c.rgb * 0.55, min(c.rgb * shade, vec3(1.0)), inner);
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#elif MODE == 3
    float rr = min(vHalf.x, vHalf.y);
    float l = length(vLocal);
    c.a *= clamp(0.5 - (l - rr), 0.0, 1.0);
    if (vParam.x > 0.0) c.a *= clamp(0.5 + (l - vParam.x * rr), 0.0, 1.0);
#elif MODE == 4
    c *= texture(uTex, vUv);
#endif
    fragColor = c;
})";

/// Whether a kind of quad reads the bound texture.
bool samples(QuadMode mode) { return mode == QuadMode::Glyph || mode == QuadMode::Texture; }

/// How many runs back a quad may join one of its kind, past runs it does not overlap.
constexpr size_t kLookBack = 16;

}  // namespace

UiBatch::~UiBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

engine::Status UiBatch::init(const FontAtlas& font) {
    // Kept as a pointer, so the font must outlive the batch. It must also be loaded before this
    // call for its pixels to reach the atlas.
    font_ = &font;
    for (size_t m = 0; m < kModes; ++m) {
        // A version line has to come first in a shader, so it is put in front of the define here
        // and the fragment source carries none. m is both the MODE value and the index by which
        // flush picks a program, so QuadMode's values must match the #if branches.
        const std::string fragment = "#version 330 core\n#define MODE " + std::to_string(m) + "\n" + kFragment;
        if (auto built = programs_[m].build(kVertex, fragment.c_str()); !built) return built;
        programs_[m].use();
        glUniform1i(programs_[m].uniform("uTex"), 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto at = [](size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(4));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(8));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(12));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte a pixel: with the default alignment of 4, rows 101 wide would be read
    // as 104 bytes and the glyphs would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char blank = 0;
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return engine::okStatus();
}

void UiBatch::begin(int width, int height) {
    // At least 1 x 1, because the vertex shader divides by the size.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Runs are emptied but stay in runs_ with their memory for the next frame; runCount_ tells how
    // many are live.
    for (size_t i = 0; i < runCount_; ++i) runs_[i].vertices.clear();
    runCount_ = 0;
}

void UiBatch::end() { flush(); }

// Reads the runs without discarding them, so begin has to come before the next frame's shapes or
// these would be drawn again.
void UiBatch::flush() {
    vertices_.clear();
    for (size_t i = 0; i < runCount_; ++i) vertices_.insert(vertices_.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
    if (vertices_.empty()) return;
    // Depth test and culling stay off and blending stays on afterwards, so later 3D drawing has to
    // set them for itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    std::array<bool, kModes> sized{};
    int current = -1;
    unsigned bound = 0;
    GLint first = 0;
    for (size_t i = 0; i < runCount_; ++i) {
        const Run& run = runs_[i];
        const auto m = static_cast<size_t>(run.mode);
        if (static_cast<int>(m) != current) {
            programs_[m].use();
            current = static_cast<int>(m);
            if (!sized[m]) {
                glUniform2f(programs_[m].uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
                sized[m] = true;
            }
        }
        if (samples(run.mode) && run.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
        }
        const auto count = static_cast<GLsizei>(run.vertices.size());
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
    }
    glBindVertexArray(0);
    vertices_.clear();
}

void UiBatch::quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, const engine::Color& c,
                   QuadMode mode, float p0, float p1, unsigned tex) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    const float hw = w / 2, hh = h / 2, m = static_cast<float>(mode);
    const Vertex a{x, y, u0, v0, c.r, c.g, c.b, c.a, -hw, -hh, hw, hh, p0, p1, m};
    const Vertex b{x + w, y, u1, v0, c.r, c.g, c.b, c.a, hw, -hh, hw, hh, p0, p1, m};
    const Vertex d{x, y + h, u0, v1, c.r, c.g, c.b, c.a, -hw, hh, hw, hh, p0, p1, m};
    const Vertex e{x + w, y + h, u1, v1, c.r, c.g, c.b, c.a, hw, hh, hw, hh, p0, p1, m};
    corners(a, b, e, d, mode, tex);
}

void UiBatch::corners(const Vertex& a, const Vertex& b, const Vertex& e, const Vertex& d, QuadMode mode, unsigned tex) {
    // Kinds that do not sample get 0, so a texture cannot keep their quads in separate runs. A
    // Texture quad given 0 uses the atlas.
    const unsigned texture = !samples(mode) ? 0 : mode == QuadMode::Glyph || tex == 0 ? atlas_ : tex;
    // Quads are drawn in the order given wherever they overlap; one that overlaps none of the runs
    // since the last of its kind joins that run, so the screens take a few draws instead of one per
    // change of kind. A pixel of margin keeps smoothed edges in order too.
    const float x0 = std::min({a.x, b.x, d.x, e.x}) - 1, y0 = std::min({a.y, b.y, d.y, e.y}) - 1;
    const float x1 = std::max({a.x, b.x, d.x, e.x}) + 1, y1 = std::max({a.y, b.y, d.y, e.y}) + 1;
    Run* into = nullptr;
    // Searches from the newest run backwards. A matching run is taken before its overlap is looked
    // at, since adding to its end still draws after its earlier quads. A different run that
    // overlaps ends the search: for text, then a box, then text on that box, the last text needs a
    // new run to stay on top.
    for (size_t back = 0; back < std::min(runCount_, kLookBack); ++back) {
        Run& r = runs_[runCount_ - 1 - back];
        if (r.mode == mode && r.texture == texture) {
            into = &r;
            break;
        }
        if (x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1) break;
    }
    if (!into) {
        if (runCount_ == runs_.size()) runs_.emplace_back();
        into = &runs_[runCount_++];
        into->mode = mode;
        into->texture = texture;
        // A reused run still holds an earlier frame's bounds, so they are replaced here and not
        // widened.
        into->x0 = x0, into->y0 = y0, into->x1 = x1, into->y1 = y1;
    } else {
        // The bounds cover the whole run, gaps included. That may split runs more often than
        // needed, but never lets a quad slip under one it overlaps.
        into->x0 = std::min(into->x0, x0), into->y0 = std::min(into->y0, y0);
        into->x1 = std::max(into->x1, x1), into->y1 = std::max(into->y1, y1);
    }
    into->vertices.insert(into->vertices.end(), {a, b, e, a, e, d});
}

void UiBatch::spoke(float cx, float cy, float degrees, float from, float to, float thickness, const engine::Color& c) {
    const float len = to - from;
    if (len <= 0 || thickness <= 0 || c.a <= 0 || !std::isfinite(degrees)) return;
    // Window y grows downwards, so "up" is -y and a counter-clockwise turn leans the ray to the left.
    const float rad = degrees * 3.14159265f / 180.0f;
    const float ux = -std::sin(rad), uy = -std::cos(rad);  // along the ray
    const float sx = -uy, sy = ux;                          // across it
    const float hw = thickness / 2, hh = len / 2, m = static_cast<float>(QuadMode::Rounded);
    const float mx = cx + ux * (from + hh), my = cy + uy * (from + hh);
    const auto at = [&](float across, float along) {
        // The local y is minus along, so the tip counts as the top of the shape and gets the
        // lighter end of the shading. A radius of hw rounds both ends.
        return Vertex{mx + sx * across + ux * along, my + sy * across + uy * along, 0, 0, c.r, c.g, c.b, c.a,
                      across, -along, hw, hh, hw, 0, m};
    };
    corners(at(-hw, hh), at(hw, hh), at(hw, -hh), at(-hw, -hh), QuadMode::Rounded, 0);
}

void UiBatch::solid(float x, float y, float w, float h, const engine::Color& c) {
    quad(x, y, w, h, 0, 0, 0, 0, c, QuadMode::Solid, 0, 0, 0);
}

// The fragment code limits the radius to half the shorter side and works from the distance to the
// edge, negative inside. With a border of 4, a pixel 2 inside gets 0.5 - (-2 + 4), clamped to 0,
// and is darkened to 55%. One 10 inside gets 1 and shows the face, which is shaded from 1.16 at
// the top to 0.84 at the bottom.
void UiBatch::rounded(float x, float y, float w, float h, float radius, float border, const engine::Color& c) {
    quad(x, y, w, h, 0, 0, 0, 0, c, QuadMode::Rounded, radius, border, 0);
}

// Centres the largest square that fits. hole is a fraction of the radius: 0.62 in a square of 100
// leaves the middle clear out to 31 pixels.
void UiBatch::disc(float x, float y, float w, float h, const engine::Color& c, float hole) {
    const float s = std::min(w, h);
    quad(x + (w - s) / 2, y + (h - s) / 2, s, s, 0, 0, 0, 0, c, QuadMode::Disc, hole, 0, 0);
}

void UiBatch::texture(float x, float y, float w, float h, unsigned glTexture, const engine::Color& tint, float u1) {
    quad(x, y, w, h, 0, 0, u1, 1, tint, QuadMode::Texture, 0, 0, glTexture);
}

float UiBatch::textLine(const std::string& utf8, float x, float baseline, float pixelSize, const engine::Color& c) {
    const float k = pixelSize / static_cast<float>(FontAtlas::kBaseSize);
    float pen = x;
    for (unsigned cp : FontAtlas::decode(utf8)) {
        if (!font_ || !font_->loaded()) {
            // No font: a plain bar per character keeps the text's place and colour visible.
            if (cp != ' ') solid(pen + pixelSize * 0.08f, baseline - pixelSize * 0.6f, pixelSize * 0.44f, pixelSize * 0.6f, c);
            pen += pixelSize * 0.6f;
            continue;
        }
        const Glyph& g = font_->glyph(cp);
        // A glyph without width draws nothing but still moves the pen.
        if (g.width > 0)
            quad(pen + g.bearingX * k, baseline - g.bearingY * k, g.width * k, g.height * k, g.u0, g.v0, g.u1, g.v1, c,
                 QuadMode::Glyph, 0, 0, atlas_);
        pen += g.advance * k;
    }
    return pen - x;
}

void UiBatch::textBox(const std::string& utf8, float x, float y, float w, float h, float pixelSize,
                      const engine::Color& c) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Going one past the end closes the last line without a newline, so empty text makes one empty
    // line.
    for (size_t i = 0; i <= utf8.size(); ++i)
        if (i == utf8.size() || utf8[i] == '\n') {
            lines.push_back(utf8.substr(start, i - start));
            start = i + 1;
        }
    const float base = static_cast<float>(FontAtlas::kBaseSize);
    const float lineH = (font_ && font_->loaded() ? font_->lineHeight() : base * 1.2f) / base;
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, font_ ? font_->measure(l) / base : 0.6f * static_cast<float>(l.size()));
    float size = pixelSize;
    // Text shrinks to fit and is never enlarged. A widest line of 5 per unit of size needs 200
    // pixels at size 40; a box 100 wide allows 94, so the size becomes 94 / 5 = 18.8. The height
    // check then works on that size and can only reduce it, so the width still fits.
    if (widest * size > w * 0.94f && widest > 0) size = w * 0.94f / widest;
    const float total = lineH * size * static_cast<float>(lines.size());
    if (total > h && total > 0) size *= h / total;
    const float ascent = (font_ && font_->loaded() ? font_->ascent() : base * 0.9f) / base;
    float top = y + (h - lineH * size * static_cast<float>(lines.size())) / 2;
    const engine::Color shadow{0, 0, 0, c.a * 0.45f};
    for (auto& l : lines) {
        const float lw = (font_ ? font_->measure(l) / base : 0.6f * static_cast<float>(l.size())) * size;
        const float lx = x + (w - lw) / 2;
        // The baseline lies below the ascent by 35% of what is left of the line height: with 1.2
        // and 0.9 it is 0.9 + 0.3 x 0.35 = 1.005 sizes from the line's top.
        const float baseline = top + (ascent + (lineH - ascent) * 0.35f) * size;
        const float off = std::max(1.0f, size * 0.05f);
        // The shadow is added first, so the text lands on top even when both end up in the same
        // run.
        textLine(l, lx + off, baseline + off, size, shadow);
        textLine(l, lx, baseline, size, c);
        top += lineH * size;
    }
}

}  // namespace render
