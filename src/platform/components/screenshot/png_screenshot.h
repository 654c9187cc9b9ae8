#pragma once
// Screenshots as PNG files (libpng): the screen service's writer for a headless or windowed run.

#include <string>

#include "platform/components/screenshot/frame_image.h"
#include "platform/services/result.h"

namespace engine {

class Engine;

/// Writes `image` enlarged `superSize` times in each direction (each pixel becomes a superSize ×
/// superSize block) as an 8-bit RGB PNG. The file is written next to its final name and then renamed
/// over it, so an existing file is replaced whole or not at all. Fails with "cannot write PATH: why".
Status writePng(const std::string& path, const FrameImage& image, int superSize = 1);

/// Where screenshots land: $XDG_PICTURES_DIR/kickstand if set, else $XDG_DATA_HOME/kickstand/screenshots,
/// else ~/.local/share/kickstand/screenshots.
std::string defaultScreenshotDirectory();

/// Installs the PNG writer as `engine.screen().writer`: every captureScreenshot(file, superSize) writes
/// the current frame (the headless frame buffer until a window exists) at superSize × the screen size.
/// A relative file name is placed in `directory` (created when missing); an absolute one is used as is.
/// A failure is logged at debug level and the game goes on.
void installPngScreenshots(Engine& engine, const std::string& directory = defaultScreenshotDirectory());

}  // namespace engine
