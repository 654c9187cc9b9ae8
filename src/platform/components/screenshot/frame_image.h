#pragma once
// A picture of one frame: 8-bit RGB pixels, rows top to bottom.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class Engine;

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes

    /// A picture of one colour (alpha ignored; components clamped to 0..1).
    static FrameImage filled(int width, int height, const Color& color);
    /// The pixel at (x, y) as {r, g, b}; x and y must be inside the picture.
    const uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

/// The headless frame buffer: what the game view shows while no window exists. There is no renderer
/// behind it, so it is the camera's clear of the screen size in the sky colour (the skybox material's
/// colour, black without a sky).
FrameImage captureHeadlessFrame(Engine& engine);

}  // namespace engine
