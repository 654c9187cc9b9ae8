#pragma once
// Where every shown UI object is on the screen. Canvases are the root objects on the UI layer; each
// covers the whole screen. The canvas is laid out on a 1920 x 1080 reference and scaled by the smaller
// of width / 1920 and height / 1080, so the reference area always fits on the screen whole (a wider
// or taller screen gets extra canvas at its sides, where edge-anchored objects follow the edges).

#include <optional>
#include <utility>
#include <vector>

#include "platform/components/ui/rect_transform.h"

namespace engine {

class Engine;
class GameObject;
class Button;

/// How a canvas maps onto a screen: canvas units per pixel and the canvas size in canvas units.
struct CanvasFit {
    float scale = 1;  ///< screen pixels per canvas unit, > 0
    float width = 1920, height = 1080;

    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;
    /// The fit for a screen of the given size in pixels; a size below 1 counts as 1.
    static CanvasFit forScreen(int screenWidth, int screenHeight);
};

struct UiElement {
    GameObject* object = nullptr;
    LayoutRect rect;  ///< screen pixels, origin top left, y down
};

class UiLayout {
public:
    /// Lays out every shown object under the canvases for a screen of the given size, in draw order:
    /// canvases in scene order, each object before its children, children in order. Pointers in the
    /// result are valid until the world changes (the end of the frame at the latest).
    void compute(const Engine& engine, int screenWidth, int screenHeight);

    const std::vector<UiElement>& elements() const { return elements_; }
    const CanvasFit& fit() const { return fit_; }
    /// The object's rectangle in screen pixels, when it was laid out.
    std::optional<LayoutRect> rectOf(const GameObject* object) const;
    /// The button a pointer at (x, y) reaches: the topmost element under the point that shows
    /// something (an Image, Text or Button), then the nearest Button on it or above it. Empty when
    /// that element belongs to no button, or the button is not interactable and enabled.
    Button* buttonAt(float x, float y) const;

    /// Pairs of pressable buttons (shown, enabled, interactable, not empty) whose rectangles overlap
    /// where the pointer reaches one of the two: a finger there could press either. A button and one
    /// inside it do not count, nor an overlap hidden behind something in front (a dialog's box).
    std::vector<std::pair<Button*, Button*>> overlappingButtons() const;
    /// Pressable buttons not wholly on the screen the layout was computed for.
    std::vector<Button*> buttonsOffScreen() const;

private:
    void place(GameObject& object, const LayoutRect& parentCanvas);

    /// The laid-out elements that carry a pressable button, in draw order.
    std::vector<const UiElement*> pressable() const;

    CanvasFit fit_;
    int screenWidth_ = 1, screenHeight_ = 1;
    std::vector<UiElement> elements_;
};

}  // namespace engine
