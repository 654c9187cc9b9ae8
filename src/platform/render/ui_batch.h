#pragma once
// Batched 2D drawing in window pixels (origin top left): solid and rounded rectangles, discs and
// rings, glyphs from the font atlas and RGBA textures. Quads are collected and drawn in order where they
// overlap, one draw call per run of quads of one kind (and texture), each kind with its own shader.

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_program.h"

namespace render {

enum class QuadMode { Solid = 0, Glyph = 1, Rounded = 2, Disc = 3, Texture = 4 };

class UiBatch {
public:
    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Builds the program and uploads the font atlas (an unloaded font uploads a blank one).
    engine::Status init(const FontAtlas& font);
    void begin(int width, int height);
    void end();

    void solid(float x, float y, float w, float h, const engine::Color& c);
    /// A rounded rectangle with a darker border of `border` pixels and a slight top-lit gradient.
    void rounded(float x, float y, float w, float h, float radius, float border, const engine::Color& c);
    /// A disc filling the square of side min(w, h) centred in the rectangle; `hole` > 0 makes it a ring
    /// whose inner radius is that fraction of the outer one.
    void disc(float x, float y, float w, float h, const engine::Color& c, float hole = 0);
    void texture(float x, float y, float w, float h, unsigned glTexture, const engine::Color& tint, float u1 = 1);
    /// A rounded bar `thickness` wide along a ray from (cx, cy): from `from` to `to` pixels out, the ray
    /// turned `degrees` counter-clockwise from straight up (a dial's ticks and needle).
    void spoke(float cx, float cy, float degrees, float from, float to, float thickness, const engine::Color& c);

    /// One line of text with its pen at (x, baseline), `pixelSize` high; returns its advance width.
    float textLine(const std::string& utf8, float x, float baseline, float pixelSize, const engine::Color& c);
    /// Text centred in a rectangle at `pixelSize` (shrunk so the widest line fits), lines split at '\n'.
    void textBox(const std::string& utf8, float x, float y, float w, float h, float pixelSize, const engine::Color& c);

    const FontAtlas* font() const { return font_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hw, hh;
        float p0, p1, mode;
    };
    void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, const engine::Color& c,
              QuadMode mode, float p0, float p1, unsigned tex);
    void flush();
    /// Adds one quad of `mode` (its six vertices) to a run, its corners given in window pixels (any
    /// orientation); `tex` is the texture a sampling kind reads (0: the font atlas).
    void corners(const Vertex& a, const Vertex& b, const Vertex& e, const Vertex& d, QuadMode mode, unsigned tex);

    /// Quads of one kind and texture drawn together, with the rectangle they cover.
    struct Run {
        QuadMode mode = QuadMode::Solid;
        unsigned texture = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::vector<Vertex> vertices;
    };
    static constexpr size_t kModes = 5;
    GlProgram programs_[kModes];
    unsigned vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::vector<Run> runs_;  ///< the first runCount_ are this frame's; the rest keep their storage
    size_t runCount_ = 0;
    std::vector<Vertex> vertices_;
    const FontAtlas* font_ = nullptr;
    int width_ = 1, height_ = 1;
};

}  // namespace render
