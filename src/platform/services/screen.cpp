/*
 * Stores each screenshot request, stamped with the current frame, before handing it to the writer.
 */
#include "platform/services/screen.h"

namespace engine {

void Screen::captureScreenshot(const std::string& file, int superSize) {
    screenshots_.push_back({file, superSize < 1 ? 1 : superSize, frame});
    if (writer) writer(screenshots_.back());
}

}  // namespace engine
