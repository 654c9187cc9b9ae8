#pragma once
// The screen: size and screenshot requests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    std::string file;
    int superSize;
    int64_t frame;
};

class Screen {
public:
    int width = 1920;
    int height = 1080;

    /// Asks for a screenshot of the current frame at `superSize` times the screen size. Recorded; a
    /// writer installed by the platform (see `writer`) turns it into a file.
    void captureScreenshot(const std::string& file, int superSize = 1);
    const std::vector<ScreenshotRequest>& screenshots() const { return screenshots_; }

    /// Set by the platform to write the picture; empty = only recorded.
    std::function<void(const ScreenshotRequest&)> writer;
    int64_t frame = 0;

private:
    std::vector<ScreenshotRequest> screenshots_;
};

}  // namespace engine
