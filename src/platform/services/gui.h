#pragma once
// Immediate-mode drawing (OnGUI): the calls of the current frame are recorded so tests can see them.

#include <string>
#include <vector>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct GuiCall {
    std::string kind;  // "texture", "label", "box"
    Rect rect;
    std::string content;  // texture name or text
};

class Gui {
public:
    void drawTexture(const Rect& r, const std::string& texture) { calls_.push_back({"texture", r, texture}); }
    void label(const Rect& r, const std::string& text) { calls_.push_back({"label", r, text}); }
    void box(const Rect& r, const std::string& text) { calls_.push_back({"box", r, text}); }
    /// The calls made during the last OnGUI pass.
    const std::vector<GuiCall>& calls() const { return calls_; }
    void beginFrame() { calls_.clear(); }

private:
    std::vector<GuiCall> calls_;
};

}  // namespace engine
