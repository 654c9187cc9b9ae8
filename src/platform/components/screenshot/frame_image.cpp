/*
 * Builds single-colour RGB pictures and uses one, in the sky colour, as the headless frame.
 */
#include "platform/components/screenshot/frame_image.h"

#include "platform/engine/engine.h"

namespace engine {

namespace {
// Adding 0.5 rounds instead of truncating: 0.5 becomes 128, not 127. Clamping first keeps the cast
// within a byte.
uint8_t channel(float v) { return static_cast<uint8_t>(mathf::clamp01(v) * 255.0f + 0.5f); }
}  // namespace

FrameImage FrameImage::filled(int width, int height, const Color& color) {
    FrameImage img;
    // Negative sizes become 0, giving an empty picture.
    img.width = width > 0 ? width : 0;
    img.height = height > 0 ? height : 0;
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    const uint8_t r = channel(color.r), g = channel(color.g), b = channel(color.b);
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
        img.rgb[i] = r;
        img.rgb[i + 1] = g;
        img.rgb[i + 2] = b;
    }
    return img;
}

FrameImage captureHeadlessFrame(Engine& engine) {
    const MaterialRef& sky = engine.materials().skybox;
    return FrameImage::filled(engine.screen().width, engine.screen().height, sky ? sky->color : Color::black());
}

}  // namespace engine
