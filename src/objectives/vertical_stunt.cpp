#include "objectives/vertical_stunt.h"

#include "objectives/bike_body.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void VerticalStunt::Start() { PlayerCar = engine().findWithTag("Player"); }

void VerticalStunt::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    NEED_OPTIONAL(PlayerCar);  // looked up on the first frame, when the bike may not be spawned yet
    objectives::BikeBody::clearConstraints(*PlayerCar.get());
}

KICKSTAND_COMPONENT(VerticalStunt) { c.field("PlayerCar", &VerticalStunt::PlayerCar); }
