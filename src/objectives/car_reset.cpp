/*
 * Moves the bike back to a stored respawn point, on the F key or on a call to ResetCar. Start
 * takes the level controller and its spawn point, then the bike is asked for until the controller
 * has one. ResetCar needs both the bike and the point.
 */
#include "objectives/car_reset.h"

#include "level/game_controller_script.h"
#include "objectives/bike_body.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void carReset::Start() {
    gameControllerScript = engine().findObjectOfType<GameControllerScript>();
    NEED(gameControllerScript);
    closestTransform = gameControllerScript->instPoint;
    Invoke("playerInitiation", 1);
}

bool carReset::takeBike() {
    GameControllerScript* gc = gameControllerScript.get();
    engine::GameObject* bike = gc ? gc->playerRef.get() : nullptr;
    if (!bike) return false;
    car = bike;
    return true;
}

void carReset::playerInitiation() {
    // The first look comes 1 s after Start; on a miss findPlayer looks at 2 s, 3 s and so on, and
    // cancels itself once it succeeds.
    if (!takeBike()) InvokeRepeating("findPlayer", 1, 1);
}

void carReset::findPlayer() {
    if (takeBike()) CancelInvoke("findPlayer");
}

void carReset::Update() {
    if (engine().input().getKeyDown(engine::KeyCode::F)) ResetCar();
}

void carReset::ResetCar() {
    log().debug("carReset: ResetCar");
    NEED_OPTIONAL(car);  // the first second of the level, or while the level controller has no bike
    NEED(closestTransform);
    objectives::raise(*this, CarResetEvent);
    // A listener may have removed the bike or the point.
    NEED_OPTIONAL(car);
    NEED(closestTransform);
    engine::GameObject* bike = car.get();
    engine::GameObject* point = closestTransform.get();
    // Otherwise the bike would leave the point with the speed it had before the reset.
    objectives::BikeBody::stopLinear(*bike);
    bike->transform().setPosition(point->transform().position());
    bike->transform().setRotation(point->transform().rotation());
    // Comes after both transform writes, so that the body takes the final position and rotation.
    objectives::BikeBody::teleported(*bike);
}

KICKSTAND_COMPONENT(carReset) {
    c.field("closestTransform", &carReset::closestTransform)
        .field("CarResetEvent", &carReset::CarResetEvent)
        .field("car", &carReset::car)
        .field("gameControllerScript", &carReset::gameControllerScript)
        .op("ResetCar", &carReset::ResetCar)
        .op("playerInitiation", &carReset::playerInitiation)
        .op("findPlayer", &carReset::findPlayer);
}
