/*
 * Passes a rider's entry on to the object tagged "carReset", which Start looks up once; colliders
 * with another tag are ignored.
 */
#include "objectives/car_reset_script.h"

#include "objectives/objective_util.h"
#include "objectives/reset_service.h"
#include "platform/engine/engine.h"

void carResetScript::Start() { carReset = engine().findWithTag("carReset"); }

void carResetScript::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    NEED(carReset);
    objectives::resetThrough(*this, *carReset.get());
}

KICKSTAND_COMPONENT(carResetScript) { c.field("carReset", &carResetScript::carReset); }
