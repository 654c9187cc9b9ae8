#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, size and position, in
// canvas units of a 1920 x 1080 reference screen (y up, as the canvas is laid out).
//
// The anchors are fractions of the parent rectangle (0,0 bottom left, 1,1 top right). With both anchors
// at one point the object has the size `sizeDelta` and its pivot sits `anchoredPosition` away from that
// point; with anchors apart the object stretches with the parent and `sizeDelta` is added to the
// stretched size. A UI object without a RectTransform fills its parent.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

/// An axis-aligned rectangle: x, y of its lower-left corner (canvas units, y up) or of its upper-left
/// corner (screen pixels, y down), and its size.
struct LayoutRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    /// This rectangle inside `parent` (canvas units, y up). A negative size comes out as 0.
    LayoutRect place(const LayoutRect& parent) const;
};

}  // namespace engine
