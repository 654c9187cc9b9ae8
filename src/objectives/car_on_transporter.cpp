/*
 * Ends the level when a collider tagged "transporterCube" enters the trigger. Start puts off the
 * controller lookup by two seconds, and until it has filled gameManager an entry has no effect.
 * Colliders with other tags are ignored at all times.
 */
#include "objectives/car_on_transporter.h"

#include "level/game_controller_script.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void carOnTransporter::Start() { Invoke("afterPlayerInstantiate", 2); }

void carOnTransporter::afterPlayerInstantiate() {
    objectives::findLevelController(*this, gameController, gameManager);
}

void carOnTransporter::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "transporterCube")) return;
    NEED_OPTIONAL(gameManager);  // the first 2 s, or a scene without a level controller
    gameManager->gameOver();
    log().info("Not on Trailer");
}

KICKSTAND_COMPONENT(carOnTransporter) {
    c.field("gameController", &carOnTransporter::gameController)
        .field("gameManager", &carOnTransporter::gameManager)
        .op("afterPlayerInstantiate", &carOnTransporter::afterPlayerInstantiate);
}
