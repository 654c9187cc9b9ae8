/*
 * A "Player" entry calls gameOver on the scene-set controller; no mode is checked here.
 */
#include "objectives/water_destroy.h"

#include "level/game_controller_script.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void waterDestroy::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    NEED(s);
    s->gameOver();
}

KICKSTAND_COMPONENT(waterDestroy) { c.field("s", &waterDestroy::s); }
