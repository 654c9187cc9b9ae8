#pragma once
// Presses buttons from pointer events (mouse and touch) the way a phone does: a button is clicked when
// the pointer that went down on it lets go over it. A hold control (Button::clickOnPress) is clicked as
// the pointer goes down and released when it lets go, wherever that is. Run once per frame after the
// input step (the session installs it as a frame hook); the layout is the screen's size.

#include <map>

#include "platform/components/ui/ui_layout.h"
#include "platform/engine/ref.h"

namespace engine {

class Engine;
class Button;

class UiPointer {
public:
    /// Handles the frame's pointer events of `engine.input()`.
    void update(Engine& engine);
    /// The layout of the last frame that had pointer events.
    const UiLayout& layout() const { return layout_; }

private:
    UiLayout layout_;
    std::map<int, Ref<Button>> pressed_;  // pointer id -> the button it went down on
};

}  // namespace engine
