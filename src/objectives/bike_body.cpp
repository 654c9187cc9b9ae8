#include "objectives/bike_body.h"

#include "platform/engine/game_object.h"
#include "platform/components/kits/bike_controller.h"

namespace objectives {

void BikeBody::stopLinear(engine::GameObject& bike) {
    if (BikeController* c = bike.getComponent<BikeController>()) {
        c->forwardVelocity = 0;
        c->speed = 0;
    }
}

void BikeBody::teleported(engine::GameObject&) {}

void BikeBody::freezeRotationXOnly(engine::GameObject&) {}

void BikeBody::clearConstraints(engine::GameObject&) {}

void BikeBody::makeKinematic(engine::GameObject& bike) {
    if (BikeController* c = bike.getComponent<BikeController>()) {
        c->forwardVelocity = 0;
        c->speed = 0;
    }
}

void BikeBody::addForce(engine::GameObject&, const engine::Vector3&) {}

}  // namespace objectives
