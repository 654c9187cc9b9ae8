/*
 * Turns the laid-out UI objects and the frame's immediate-mode calls into draws on a batch that
 * the caller has already begun and will end. Each paint computes the layout afresh, then walks its
 * elements in order, drawing the picture or plate first and the text over it. The layout is kept
 * as a member, so layout() gives the one last painted.
 */
#include "platform/render/screen_painter.h"

#include "platform/engine/engine.h"
#include "platform/render/sprite_looks.h"
#include "platform/render/ui_batch.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

namespace render {

void ScreenPainter::paint(engine::Engine& engine, UiBatch& batch, SpriteLooks& looks, int width, int height) {
    layout_.compute(engine, width, height);
    // Fixed sizes such as corner radii, borders and font sizes are multiplied by this, so they
    // follow the window as the layout does.
    const float scale = layout_.fit().scale;
    for (const auto& e : layout_.elements()) {
        engine::GameObject& go = *e.object;
        const engine::LayoutRect& r = e.rect;
        ButtonLook look = ButtonLook::None;
        // Not being interactable wins over being held. A button that is inactive or not enabled
        // leaves the look at None and gets no plate.
        if (auto* b = go.getComponent<engine::Button>(); b && b->isActiveAndEnabled())
            look = !b->interactable ? ButtonLook::Disabled : b->held() ? ButtonLook::Pressed : ButtonLook::Normal;
        // An active image takes the button's look itself. The plate is only for a button without
        // one; its corner radius is 0.3 of the height up to a cap, so at scale 1 a height of 100
        // gives 30 and a height of 200 gives 36.
        if (auto* img = go.getComponent<engine::Image>(); img && img->isActiveAndEnabled())
            looks.draw(batch, engine.log(), img->sprite, r.x, r.y, r.width, r.height, img->color, img->fillAmount(), look,
                       scale, go.transform().eulerAngles().z);
        else if (look != ButtonLook::None)
            // A button without a picture still shows where it is, as a faint plate.
            batch.rounded(r.x, r.y, r.width, r.height, std::min(r.height * 0.3f, 36 * scale), 3 * scale,
                          look == ButtonLook::Pressed ? engine::Color{0.1f, 0.1f, 0.15f, 0.55f}
                          : look == ButtonLook::Disabled ? engine::Color{0.3f, 0.3f, 0.3f, 0.25f}
                                                         : engine::Color{0.08f, 0.12f, 0.25f, 0.4f});
        if (auto* t = go.getComponent<engine::Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) {
            // The cash strip's text keeps clear of the coin drawn at its left end.
            const auto* icon = go.getComponent<engine::Image>();
            const bool besideIcon = icon && icon->sprite == "coin_strip" && r.width > r.height * 2;
            // The inset is a square as high as the strip: at 300 x 60 the text starts 60 in and
            // has 240 left. A strip no wider than twice its height keeps its whole width for text.
            const float inset = besideIcon ? r.height : 0;
            batch.textBox(t->text, r.x + inset, r.y, r.width - inset, r.height,
                          static_cast<float>(t->fontSize) * scale, t->color);
        }
    }
    // Immediate-mode calls are in screen pixels already.
    for (const auto& call : engine.gui().calls()) {
        // The rectangle is used as it stands; only the radius, border and text size below are
        // scaled.
        const auto& r = call.rect;
        if (call.kind == "texture") {
            looks.draw(batch, engine.log(), call.content, r.x, r.y, r.width, r.height, engine::Color::white(), 1,
                       ButtonLook::None, scale);
        } else if (call.kind == "box") {
            batch.rounded(r.x, r.y, r.width, r.height, 12 * scale, 2 * scale, {0.1f, 0.1f, 0.15f, 0.75f});
            batch.textBox(call.content, r.x, r.y, r.width, r.height, 40 * scale, engine::Color::white());
        } else {
            // Any kind other than a texture or a box is drawn as bare text.
            batch.textBox(call.content, r.x, r.y, r.width, r.height, 40 * scale, engine::Color::white());
        }
    }
}

}  // namespace render
