/*
 * Picks one of three descriptor addresses by format number and hands it to the cross-promotion
 * controller.
 */
#include "menu/game_format.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(GameFormat) {
    c.field("GFNum", &GameFormat::GFNum)
        .field("action", &GameFormat::action)
        .field("simulation", &GameFormat::simulation)
        .field("racing", &GameFormat::racing)
        .field("acesser", &GameFormat::acesser);
}

void GameFormat::Start() {
    // Remembered now because the random pick overwrites GFNum with a valid number, after which the
    // two cases look alike.
    const bool chosen = GFNum >= 1 && GFNum <= 3;
    if (!chosen) {
        GFNum = std::uniform_int_distribution<int>(1, 3)(random_);  // 1 inclusive to 4 exclusive
    }
    const std::string& address = GFNum == 1 ? action : GFNum == 2 ? simulation : racing;
    acesser->setDescriptorUrl(address);
    // Switched on only after the address is set, so the controller never becomes enabled here
    // without one.
    if (!chosen) acesser->setEnabled(true);
}
