/*
 * Checks for the C key on each update and requests a screenshot when pressed.
 */
#include "menu/screns.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(screns) {}

void screns::Update() {
    if (engine().input().getKeyDown(engine::KeyCode::C)) engine().screen().captureScreenshot("Zop.png", 4);
}
