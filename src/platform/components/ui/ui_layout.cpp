/*
 * Turns the tree of UI objects into a flat list of screen rectangles in draw order, then answers
 * pointer and layout questions from that list. compute fits the canvas to the screen and walks
 * down from the root objects; place works in canvas units and converts to pixels as it stores an
 * element. The queries read the list as last computed but check the buttons' state afresh, so
 * compute must run before them and again once objects have moved or gone.
 */
#include "platform/components/ui/ui_layout.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

namespace engine {

namespace {
constexpr int kUiLayer = 5;
}

CanvasFit CanvasFit::forScreen(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(1, screenWidth));
    const float h = static_cast<float>(std::max(1, screenHeight));
    CanvasFit fit;
    // A 960 x 1080 screen gives min(0.5, 1) = 0.5, hence a canvas of 1920 x 2160: full reference
    // width, with the spare room in height.
    fit.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    fit.width = w / fit.scale;
    fit.height = h / fit.scale;
    return fit;
}

void UiLayout::compute(const Engine& engine, int screenWidth, int screenHeight) {
    fit_ = CanvasFit::forScreen(screenWidth, screenHeight);
    screenWidth_ = std::max(1, screenWidth);
    screenHeight_ = std::max(1, screenHeight);
    elements_.clear();
    const LayoutRect canvas{0, 0, fit_.width, fit_.height};
    for (GameObject* go : engine.objects()) {
        // The layer is tested on roots alone; descendants are laid out whatever their layer.
        if (go->transform().parent() || go->layer != kUiLayer || !go->activeInHierarchy()) continue;
        place(*go, canvas);
    }
}

void UiLayout::place(GameObject& object, const LayoutRect& parentCanvas) {
    if (!object.activeInHierarchy()) return;
    const auto* rt = object.getComponent<RectTransform>();
    const LayoutRect r = rt && rt->enabled() ? rt->place(parentCanvas) : parentCanvas;
    const float s = fit_.scale;
    // Flips y from bottom-up to top-down: at scale 1 on a 1080-high canvas, a rectangle at y 0
    // with height 100 starts at pixel row 980.
    elements_.push_back({&object, {r.x * s, (fit_.height - r.y - r.height) * s, r.width * s, r.height * s}});
    // Children get the rectangle in canvas units, not the pixel one just stored, or the scale
    // would be applied twice.
    for (Transform* child : object.transform().children()) place(child->gameObject(), r);
}

std::optional<LayoutRect> UiLayout::rectOf(const GameObject* object) const {
    for (auto& e : elements_)
        if (e.object == object) return e.rect;
    return std::nullopt;
}

Button* UiLayout::buttonAt(float x, float y) const {
    // Walks backwards because later elements are drawn over earlier ones.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        GameObject& go = *it->object;
        if (!it->rect.contains(x, y)) continue;
        const auto shows = [](const auto* c) { return c && c->isActiveAndEnabled(); };
        if (!shows(go.getComponent<Image>()) && !shows(go.getComponent<Text>()) && !shows(go.getComponent<Button>()))
            continue;
        // The nearest Button settles it: if that one cannot be pressed the result is null, and a
        // Button further up is not tried.
        for (Transform* t = &go.transform(); t; t = t->parent()) {
            auto* b = t->gameObject().getComponent<Button>();
            if (!b) continue;
            return b->interactable && b->isActiveAndEnabled() ? b : nullptr;
        }
        // A shown element without a button still blocks whatever lies behind it.
        return nullptr;
    }
    return nullptr;
}

// The pointers lead into `elements_`, so the next compute invalidates them.
std::vector<const UiElement*> UiLayout::pressable() const {
    std::vector<const UiElement*> out;
    for (const UiElement& e : elements_) {
        const auto* b = e.object->getComponent<Button>();
        // Under a tenth of a pixel each way nothing can be pressed (a zero-size release catcher).
        if (b && b->interactable && b->isActiveAndEnabled() && e.rect.width > 0.1f && e.rect.height > 0.1f)
            out.push_back(&e);
    }
    return out;
}

std::vector<std::pair<Button*, Button*>> UiLayout::overlappingButtons() const {
    const auto inside = [](const GameObject& inner, const GameObject& outer) {
        for (const Transform* t = inner.transform().parent(); t; t = t->parent())
            if (&t->gameObject() == &outer) return true;
        return false;
    };
    std::vector<std::pair<Button*, Button*>> out;
    const auto buttons = pressable();
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const UiElement& a = *buttons[i];
            const UiElement& b = *buttons[j];
            if (inside(*a.object, *b.object) || inside(*b.object, *a.object)) continue;
            const float x0 = std::max(a.rect.x, b.rect.x), x1 = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width);
            const float y0 = std::max(a.rect.y, b.rect.y), y1 = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height);
            // Edges that meet (or overlap by less than half a pixel of rounding) are apart.
            if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) continue;
            // One probe at the centre of the overlap stands for the whole of it; if a third
            // element covers that point, the pair is left out.
            Button* top = buttonAt((x0 + x1) / 2, (y0 + y1) / 2);
            auto* ab = a.object->getComponent<Button>();
            auto* bb = b.object->getComponent<Button>();
            if (top == ab || top == bb) out.emplace_back(ab, bb);
        }
    return out;
}

std::vector<Button*> UiLayout::buttonsOffScreen() const {
    std::vector<Button*> out;
    const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
    for (const UiElement* e : pressable()) {
        const LayoutRect& r = e->rect;
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > w + 0.5f || r.y + r.height > h + 0.5f)
            out.push_back(e->object->getComponent<Button>());
    }
    return out;
}

}  // namespace engine
