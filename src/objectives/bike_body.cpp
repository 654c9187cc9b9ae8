#include "objectives/bike_body.h"

#include "platform/components/kits/bike_controller.h"
#include "platform/components/kits/kinematic_bike_drive.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/engine/game_object.h"

namespace objectives {

namespace {
engine::Rigidbody* bodyOf(engine::GameObject& bike) { return bike.getComponent<engine::Rigidbody>(); }

// applySettings hands changed flags to the world while the body keeps its place, motion and contacts.
void setConstraints(engine::Rigidbody& body, bool rotationX) {
    body.freezePositionX = body.freezePositionY = body.freezePositionZ = false;
    body.freezeRotationY = body.freezeRotationZ = false;
    body.freezeRotationX = rotationX;
    body.applySettings();
    body.wakeUp();
}

// A bike without a body keeps its motion in the controller (the kinematic drive).
void stopController(engine::GameObject& bike) {
    if (BikeController* c = bike.getComponent<BikeController>()) {
        c->forwardVelocity = 0;
        c->speed = 0;
    }
}
}  // namespace

void BikeBody::stopLinear(engine::GameObject& bike) {
    if (engine::Rigidbody* body = bodyOf(bike))
        body->setVelocity({0, 0, 0});
    else
        stopController(bike);
}

void BikeBody::teleported(engine::GameObject&) {
    // Moving the transform teleports the body at the next step; nothing more to do.
}

void BikeBody::freezeRotationXOnly(engine::GameObject& bike) {
    if (engine::Rigidbody* body = bodyOf(bike)) setConstraints(*body, true);
}

void BikeBody::clearConstraints(engine::GameObject& bike) {
    if (engine::Rigidbody* body = bodyOf(bike)) setConstraints(*body, false);
}

void BikeBody::makeKinematic(engine::GameObject& bike) {
    // A bike that the kinematic drive moves is not moved by its body (that only tells it what it
    // touches): holding the drive is what stops it dead, and its body keeps reporting contacts.
    if (BikeController* c = bike.getComponent<BikeController>();
        c && dynamic_cast<const KinematicBikeDrive*>(&c->drive())) {
        stopController(bike);
        c->isActive = false;
        return;
    }
    engine::Rigidbody* body = bodyOf(bike);
    if (!body || body->isKinematic) return;
    body->isKinematic = true;
    body->applySettings();
}

void BikeBody::addForce(engine::GameObject& bike, const engine::Vector3& force) {
    if (engine::Rigidbody* body = bodyOf(bike)) body->addForce(force);
}

bool BikeBody::hasBody(engine::GameObject& bike) { return bodyOf(bike) != nullptr; }

}  // namespace objectives
