/*
 * Start takes the level controller, and a "Player" entry makes the body of that controller's
 * playerRef kinematic.
 */
#include "objectives/stop_bike.h"

#include "level/game_controller_script.h"
#include "objectives/bike_body.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void StopBike::Start() { gameControllerScript = engine().findObjectOfType<GameControllerScript>(); }

void StopBike::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    NEED(gameControllerScript);
    // Read at the moment of entry, so it is the bike the controller holds then.
    NEED(gameControllerScript->playerRef);
    objectives::BikeBody::makeKinematic(*gameControllerScript->playerRef.get());
}

KICKSTAND_COMPONENT(StopBike) { c.field("gameControllerScript", &StopBike::gameControllerScript); }
