/*
 * Follows a pointer from going down to letting go, keeping the button it pressed under its id
 * between frames. Layout is computed once per batch of events, so the events in a batch share the
 * same rectangles.
 */
#include "platform/components/ui/ui_pointer.h"

#include "platform/engine/engine.h"
#include "platform/components/ui/button.h"

namespace engine {

void UiPointer::update(Engine& engine) {
    const auto& events = engine.input().pointerEvents();
    if (events.empty()) return;
    layout_.compute(engine, engine.screen().width, engine.screen().height);
    for (const auto& e : events) {
        if (e.down) {
            Button* b = layout_.buttonAt(e.x, e.y);
            // A second down with the same id drops the earlier hold without running its onRelease
            // bindings.
            if (Button* old = pressed_[e.id].get()) old->setHeld(false);
            pressed_[e.id] = Ref<Button>(b);
            if (!b) continue;
            b->setHeld(true);
            if (b->clickOnPress) (void)b->click();
            continue;
        }
        auto it = pressed_.find(e.id);
        if (it == pressed_.end()) continue;
        Button* b = it->second.get();
        // Forgotten before any bindings run, so the press ends even if the button is gone.
        pressed_.erase(it);
        if (!b) continue;
        if (b->clickOnPress) {
            b->release();
        } else {
            b->setHeld(false);
            // The press may have changed the screen; the button must still be the one under the pointer.
            if (layout_.buttonAt(e.x, e.y) == b) (void)b->click();
        }
    }
}

}  // namespace engine
