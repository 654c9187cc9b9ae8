/*
 * Exposes the rectangle's fields under their scene names and works out where it lies in its
 * parent, each axis on its own.
 */
#include "platform/components/ui/rect_transform.h"

#include <algorithm>

#include "platform/engine/registry.h"

namespace engine {

KICKSTAND_COMPONENT(RectTransform) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

LayoutRect RectTransform::place(const LayoutRect& parent) const {
    // With parent x 0 and width 1920, anchors 0 and 1, pivot 0.5, no offset and sizeDelta.x -40,
    // the width is 1880, the pivot lands at 960 and the left edge at 960 - 940 = 20.
    const float left = parent.x + parent.width * anchorMin.x;
    const float right = parent.x + parent.width * anchorMax.x;
    const float bottom = parent.y + parent.height * anchorMin.y;
    const float top = parent.y + parent.height * anchorMax.y;
    const float width = std::max(0.0f, right - left + sizeDelta.x);
    const float height = std::max(0.0f, top - bottom + sizeDelta.y);
    // The pivot's reference point is the anchors' own pivot point; the position moves it from there.
    const float refX = left + (right - left) * pivot.x + anchoredPosition.x;
    const float refY = bottom + (top - bottom) * pivot.y + anchoredPosition.y;
    return {refX - width * pivot.x, refY - height * pivot.y, width, height};
}

}  // namespace engine
