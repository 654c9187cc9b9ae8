/*
 * Moves the bike to a static position and stops its linear motion. The bike is looked up by tag
 * five seconds after Start, and a reset before that does nothing.
 */
#include "objectives/check_point_reset.h"

#include "objectives/bike_body.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

// Being static, the value is not tied to one instance or scene; the atLaunch hook zeroes it.
engine::Vector3 checkPointReset::lastCheckPoint{};

void checkPointReset::Start() { Invoke("playerInitiation", 5); }

void checkPointReset::playerInitiation() {
    engine::GameObject* player = engine().findWithTag("Player");
    car = player;
    kit = player;
}

void checkPointReset::ResetCar() {
    NEED_OPTIONAL(car);  // the first 5 s of the level
    engine::GameObject* bike = car.get();
    if (engine::GameObject* body = kit.get()) objectives::BikeBody::stopLinear(*body);
    log().info("in reset function " + engine::toString(lastCheckPoint));
    // Only the position is set: a bike lying on its side stays on its side.
    bike->transform().setPosition(lastCheckPoint);
    objectives::BikeBody::teleported(*bike);
}

KICKSTAND_COMPONENT(checkPointReset) {
    c.field("car", &checkPointReset::car)
        .field("kit", &checkPointReset::kit)
        .staticField("lastCheckPoint", &checkPointReset::lastCheckPoint)
        .atLaunch([] { checkPointReset::lastCheckPoint = {}; })
        .op("ResetCar", &checkPointReset::ResetCar)
        .op("playerInitiation", &checkPointReset::playerInitiation);
}
