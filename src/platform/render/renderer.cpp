/*
 * Starts the drawing parts, runs them in order for each frame and can read the result back as an
 * RGB image. init() must succeed before draw(), which paints the world first and then collects the
 * screens in a batch between begin() and end().
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include "platform/engine/engine.h"

namespace render {

engine::Status Renderer::init(const RendererSettings& settings, engine::Log& log) {
    // Loading comes before batch_.init(), which is handed this font. A failure is only logged,
    // since the batch can start without glyphs.
    if (auto loaded = font_.load(settings.fontFile); !loaded)
        log.warning("font not loaded (" + loaded.error() + "): texts are drawn as plain bars");
    looks_.setTextureFolder(settings.textureFolder);
    if (auto built = batch_.init(font_); !built) return engine::fail("screen shaders: " + built.error());
    if (auto built = world_.init(settings.world); !built) return engine::fail("world shaders: " + built.error());
    return engine::okStatus();
}

void Renderer::draw(engine::Engine& engine, int width, int height) {
    world_.paint(engine, width, height);
    batch_.begin(width, height);
    screens_.paint(engine, batch_, looks_, width, height);
    batch_.end();
}

engine::FrameImage Renderer::readPixels(int width, int height) {
    engine::FrameImage img;
    // At least one pixel is read, so the row addresses below stay valid for a zero or negative
    // size.
    img.width = std::max(1, width);
    img.height = std::max(1, height);
    std::vector<uint8_t> rgba(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    // Rows are packed without padding, matching the size of the buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    img.rgb.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
    // OpenGL's rows run bottom to top.
    for (int y = 0; y < img.height; ++y) {
        // With a height of 720, output row 0 comes from OpenGL's row 719. The fourth byte of each
        // pixel, alpha, is dropped.
        const uint8_t* src = &rgba[static_cast<size_t>(img.height - 1 - y) * static_cast<size_t>(img.width) * 4];
        uint8_t* dst = &img.rgb[static_cast<size_t>(y) * static_cast<size_t>(img.width) * 3];
        for (int x = 0; x < img.width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return img;
}

}  // namespace render
