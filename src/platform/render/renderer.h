#pragma once
// The front end's picture of a frame: the world, then the screens on top. It only reads the world.
// Needs a current OpenGL 3.3 core context for its whole life (the window owns it).

#include <memory>
#include <string>

#include "platform/render/font_atlas.h"
#include "platform/render/screen_painter.h"
#include "platform/render/sprite_looks.h"
#include "platform/render/ui_batch.h"
#include "platform/render/world_painter.h"
#include "platform/components/screenshot/frame_image.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace render {

struct RendererSettings {
    WorldSettings world;
    std::string fontFile = defaultFontFile();
    std::string textureFolder;  ///< where NAME.png sprites are looked for
};

class Renderer {
public:
    /// Builds the shaders and loads the font. A font that fails to load is said once in `log` and texts
    /// are drawn as plain bars; a shader that fails fails the start ("screen shaders: ...",
    /// "world shaders: ...").
    engine::Status init(const RendererSettings& settings, engine::Log& log);
    /// Draws the frame into the current framebuffer.
    void draw(engine::Engine& engine, int width, int height);
    /// The current framebuffer's pixels, rows top to bottom.
    static engine::FrameImage readPixels(int width, int height);

    const ScreenPainter& screens() const { return screens_; }
    const WorldPainter& world() const { return world_; }

private:
    FontAtlas font_;
    UiBatch batch_;
    SpriteLooks looks_;
    WorldPainter world_;
    ScreenPainter screens_;
};

}  // namespace render
