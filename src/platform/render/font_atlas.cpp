/*
 * Packs the glyphs of one font into a single coverage image, then serves the lookups, widths and
 * UTF-8 decoding that text drawing needs. load() goes over the characters twice: first to place
 * them and size the image, then to render and copy them. measure() turns bytes into code points
 * through decode() and adds up the advances that glyph() finds. Until load() has succeeded the
 * glyph table is blank, and measure() falls back to a fixed width per character.
 */
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace render {

std::string defaultFontFile() {
    if (const char* f = std::getenv("KICKSTAND_FONT"); f && *f) return f;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

engine::Status FontAtlas::load(const std::string& fontFile) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return engine::fail("FreeType could not start");
    FT_Face face = nullptr;
    // No member has been written yet, so a first load that fails here leaves the atlas as
    // constructed; only the library handle needs releasing.
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        return engine::fail("cannot load font " + fontFile);
    }
    FT_Set_Pixel_Sizes(face, 0, kBaseSize);
    atlasWidth_ = 1024;
    const int pad = 2;
    int x = pad, y = pad, rowHeight = 0;
    // First pass: place the glyphs in rows to size the atlas.
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed(glyphs_.size());
    for (unsigned c = kFirst; c <= kLast; ++c) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT)) continue;
        // Metrics come in 1/64 pixel: 2600 >> 6 gives 40, and the 2 spare pixels make room for the
        // dropped fraction and soft edges, so the cell is 42 wide.
        const int w = static_cast<int>(face->glyph->metrics.width >> 6) + 2;
        const int h = static_cast<int>(face->glyph->metrics.height >> 6) + 2;
        if (x + w + pad > atlasWidth_) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        placed[c - kFirst] = {x, y, w, h};
        x += w + pad;
        rowHeight = std::max(rowHeight, h);
    }
    atlasHeight_ = y + rowHeight + pad;
    pixels_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    for (unsigned c = kFirst; c <= kLast; ++c) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const Placed& p = placed[c - kFirst];
        // The rendered bitmap can differ in size from the metrics, so it is clipped to its cell;
        // copying more could overwrite a neighbour.
        const int bw = std::min(static_cast<int>(bm.width), p.w);
        const int bh = std::min(static_cast<int>(bm.rows), p.h);
        for (int row = 0; row < bh; ++row)
            for (int col = 0; col < bw; ++col)
                pixels_[static_cast<size_t>(p.y + row) * static_cast<size_t>(atlasWidth_) + static_cast<size_t>(p.x + col)] =
                    bm.buffer[row * bm.pitch + col];
        Glyph& g = glyphs_[c - kFirst];
        g.width = static_cast<float>(bw);
        g.height = static_cast<float>(bh);
        g.u0 = static_cast<float>(p.x) / static_cast<float>(atlasWidth_);
        g.v0 = static_cast<float>(p.y) / static_cast<float>(atlasHeight_);
        g.u1 = static_cast<float>(p.x + bw) / static_cast<float>(atlasWidth_);
        g.v1 = static_cast<float>(p.y + bh) / static_cast<float>(atlasHeight_);
        g.bearingX = static_cast<float>(face->glyph->bitmap_left);
        g.bearingY = static_cast<float>(face->glyph->bitmap_top);
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        g.present = true;
    }
    lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    // Taken only after the second pass, when the '?' entry holds its final atlas coordinates.
    missing_ = glyphs_['?' - kFirst];
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    loaded_ = true;
    return engine::okStatus();
}

const Glyph& FontAtlas::glyph(unsigned codepoint) const {
    if (codepoint >= kFirst && codepoint <= kLast && glyphs_[codepoint - kFirst].present)
        return glyphs_[codepoint - kFirst];
    return missing_;
}

float FontAtlas::measure(const std::string& utf8Line) const {
    float w = 0;
    for (unsigned c : decode(utf8Line)) w += loaded_ ? glyph(c).advance : kBaseSize * 0.6f;
    return w;
}

std::vector<unsigned> FontAtlas::decode(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string becomes '?', which also keeps the reads
        // below in bounds. For a single byte the test cannot be true.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, then 3 << 6 | 29
        // hex gives 233.
        unsigned cp = extra == 0 ? b : (b & (0x3Fu >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb >> 6) != 2) ok = false;
            cp = (cp << 6) | (cb & 0x3Fu);
        }
        out.push_back(ok ? cp : '?');
        // After a bad sequence only one byte is skipped, so C3 41 reads as '?' and then 'A'.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace render
