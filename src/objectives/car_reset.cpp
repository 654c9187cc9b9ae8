#include "objectives/car_reset.h"

#include "level/game_controller_script.h"
#include "objectives/bike_body.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void carReset::Start() {
    gameControllerScript = engine().findObjectOfType<GameControllerScript>();
    if (GameControllerScript* gc = gameControllerScript.get()) closestTransform = gc->instPoint;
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
    engine::GameObject* bike = car.get();
    if (!bike) {
        log().debug("carReset: no bike to reset yet");
        return;
    }
    engine::GameObject* point = closestTransform.get();
    if (!point) {
        objectives::warnOnce(*this, warnedNoPoint_, "no respawn point (closestTransform is empty)");
        return;
    }
    objectives::raise(*this, CarResetEvent);
    // A listener may have removed the bike or the point.
    bike = car.get();
    point = closestTransform.get();
    if (!bike || !point) return;
    objectives::BikeBody::stopLinear(*bike);
    bike->transform().setPosition(point->transform().position());
    bike->transform().setRotation(point->transform().rotation());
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
