#pragma once
// Draws the screens: every shown UI object of the canvases (images, texts, buttons in their normal,
// pressed and disabled looks) in layout order, then the frame's immediate-mode calls on top.

#include "platform/components/ui/ui_layout.h"

namespace engine {
class Engine;
}

namespace render {

class UiBatch;
class SpriteLooks;

class ScreenPainter {
public:
    /// Lays out and draws the canvases of `engine` for a window of width x height pixels.
    void paint(engine::Engine& engine, UiBatch& batch, SpriteLooks& looks, int width, int height);
    const engine::UiLayout& layout() const { return layout_; }

private:
    engine::UiLayout layout_;
};

}  // namespace render
