/*
 * Pushes the bike while a "Player" collider stays in the trigger. The force goes to Car, found by
 * tag, and not to the collider that touched the zone.
 */
#include "objectives/dreskel.h"

#include "objectives/bike_body.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void Dreskel::Start() { Invoke("Findcar", 1); }

void Dreskel::Findcar() { Car = engine().findWithTag("Player"); }

void Dreskel::OnTriggerStay(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    NEED_IF_SET(Car);  // every physics step; found 1 s after the first frame
    engine::GameObject* car = Car.get();
    // The direction follows the bike's heading, not the zone's.
    objectives::BikeBody::addForce(*car, car->transform().forward() * static_cast<float>(speed));
}

KICKSTAND_COMPONENT(Dreskel) { c.field("Car", &Dreskel::Car).field("speed", &Dreskel::speed).op("Findcar", &Dreskel::Findcar); }
