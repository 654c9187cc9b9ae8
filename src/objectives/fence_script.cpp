/*
 * Ends the level when a "Player" object hits the fence in pro mode. The level controller is looked
 * up five seconds after Start, and a hit before that has no effect.
 */
#include "objectives/fence_script.h"

#include "core/pref_keys.h"
#include "level/game_controller_script.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void fenceScript::Start() { Invoke("gettingPlayer", 5); }

void fenceScript::gettingPlayer() {
    objectives::findLevelController(*this, gameController, gameManager);
}

void fenceScript::OnCollisionEnter(engine::Collision& collision) {
    // The mode is read at each hit, so a changed setting applies from the next collision.
    if (prefs().getInt(keys::kMode) != keys::kModePro || !objectives::hasTag(collision, "Player")) return;
    NEED_OPTIONAL(gameManager);  // the first 5 s, or a scene without a level controller
    log().info("Collision took place");
    gameManager->gameOver();
}

KICKSTAND_COMPONENT(fenceScript) {
    c.field("gameController", &fenceScript::gameController)
        .field("gameManager", &fenceScript::gameManager)
        .op("gettingPlayer", &fenceScript::gettingPlayer);
}
