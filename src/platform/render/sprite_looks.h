#pragma once
// How the screens draw a sprite by name. The game ships no sprite pictures: the names its scenes use
// have built-in looks (buttons, panels, coins, locks, swatches, wheels, switches) drawn from shapes.
// Any other name is looked for as a PNG in the textures folder; a name that is neither is drawn as a
// plain rectangle of the image's colour, with one log line per name.

#include <map>
#include <set>
#include <string>

#include "platform/engine/math.h"

namespace engine {
class Log;
}

namespace render {

class UiBatch;

/// Tints a look: pressed buttons darken, disabled ones grey out.
enum class ButtonLook { None, Normal, Pressed, Disabled };

class SpriteLooks {
public:
    SpriteLooks() = default;
    ~SpriteLooks();
    SpriteLooks(const SpriteLooks&) = delete;
    SpriteLooks& operator=(const SpriteLooks&) = delete;

    /// Folder searched for NAME.png (created textures stay loaded for the renderer's life).
    void setTextureFolder(std::string folder) { folder_ = std::move(folder); }
    /// Draws `sprite` tinted by `color` into the rectangle (window pixels); `fill` 0..1 cuts it from the
    /// left, as a bar fills. `scale` is the canvas scale, for borders and corner radii. `turn` is the
    /// object's turn about the screen's normal, degrees counter-clockwise; only looks that turn (the
    /// dial's needle) use it.
    void draw(UiBatch& batch, engine::Log& log, const std::string& sprite, float x, float y, float w, float h,
              const engine::Color& color, float fill, ButtonLook look, float scale, float turn = 0);

private:
    unsigned texture(const std::string& name, engine::Log& log);

    std::string folder_;
    std::map<std::string, unsigned> textures_;  // 0: no file
    std::set<std::string> reported_;
};

/// A colour scaled towards black (k < 1) or white (k > 1), alpha kept.
engine::Color shade(const engine::Color& c, float k);

}  // namespace render
