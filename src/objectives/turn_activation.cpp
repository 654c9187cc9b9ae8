/*
 * Start hides the object and a "Player" entry shows it; later entries repeat the same call, and
 * leaving does nothing.
 */
#include "objectives/turn_activation.h"

#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void TurnActivation::Start() { SET_ACTIVE(Turn, false); }

void TurnActivation::OnTriggerEnter(engine::Collider& other) {
    if (objectives::hasTag(other, "Player")) SET_ACTIVE(Turn, true);
}

KICKSTAND_COMPONENT(TurnActivation) { c.field("Turn", &TurnActivation::Turn); }
