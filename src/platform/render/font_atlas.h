#pragma once
// One font rasterised once with FreeType into an 8-bit coverage atlas (printable ASCII and Latin-1),
// drawn scaled to any size. A font that fails to load leaves the atlas empty: texts are then drawn as
// plain bars of their colour, and the failure is said in one log line by the caller.

#include <array>
#include <string>
#include <vector>

#include "platform/services/result.h"

namespace render {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates
    float width = 0, height = 0;           ///< bitmap size at the base size, pixels
    float bearingX = 0, bearingY = 0;      ///< from the pen position to the bitmap's top left, y up
    float advance = 0;
    bool present = false;
};

class FontAtlas {
public:
    static constexpr int kBaseSize = 64;  ///< pixel size the glyphs are rasterised at
    static constexpr int kFirst = 32, kLast = 255;

    /// Rasterises `fontFile`; fails with why it could not (the atlas stays empty).
    engine::Status load(const std::string& fontFile);
    bool loaded() const { return loaded_; }

    const Glyph& glyph(unsigned codepoint) const;
    /// Line height and ascent at the base size.
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    /// Width of one line of UTF-8 text at the base size.
    float measure(const std::string& utf8Line) const;

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<unsigned char>& pixels() const { return pixels_; }

    /// Code points of a UTF-8 string; malformed bytes read as '?'.
    static std::vector<unsigned> decode(const std::string& utf8);

private:
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    Glyph missing_{};
    float lineHeight_ = kBaseSize * 1.2f, ascent_ = kBaseSize * 0.9f;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<unsigned char> pixels_;
    bool loaded_ = false;
};

/// The bold DejaVu face the game's screens use.
std::string defaultFontFile();

}  // namespace render
