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
    fit.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    fit.width = w / fit.scale;
    fit.height = h / fit.scale;
    return fit;
}

void UiLayout::compute(const Engine& engine, int screenWidth, int screenHeight) {
    fit_ = CanvasFit::forScreen(screenWidth, screenHeight);
    elements_.clear();
    const LayoutRect canvas{0, 0, fit_.width, fit_.height};
    for (GameObject* go : engine.objects()) {
        if (go->transform().parent() || go->layer != kUiLayer || !go->activeInHierarchy()) continue;
        place(*go, canvas);
    }
}

void UiLayout::place(GameObject& object, const LayoutRect& parentCanvas) {
    if (!object.activeInHierarchy()) return;
    const auto* rt = object.getComponent<RectTransform>();
    const LayoutRect r = rt && rt->enabled() ? rt->place(parentCanvas) : parentCanvas;
    const float s = fit_.scale;
    elements_.push_back({&object, {r.x * s, (fit_.height - r.y - r.height) * s, r.width * s, r.height * s}});
    for (Transform* child : object.transform().children()) place(child->gameObject(), r);
}

std::optional<LayoutRect> UiLayout::rectOf(const GameObject* object) const {
    for (auto& e : elements_)
        if (e.object == object) return e.rect;
    return std::nullopt;
}

Button* UiLayout::buttonAt(float x, float y) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        GameObject& go = *it->object;
        if (!it->rect.contains(x, y)) continue;
        const auto shows = [](const auto* c) { return c && c->isActiveAndEnabled(); };
        if (!shows(go.getComponent<Image>()) && !shows(go.getComponent<Text>()) && !shows(go.getComponent<Button>()))
            continue;
        for (Transform* t = &go.transform(); t; t = t->parent()) {
            auto* b = t->gameObject().getComponent<Button>();
            if (!b) continue;
            return b->interactable && b->isActiveAndEnabled() ? b : nullptr;
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace engine
