#include "objectives/enter_checkpoint.h"

#include "objectives/car_reset.h"
#include "objectives/checkpoints.h"
#include "objectives/look_at_dest.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void enterCheckpoint::Start() {
    CheckpointGate::Start();
    carResetClass = engine().findObjectOfType<carReset>();
}

void enterCheckpoint::OnTriggerEnter(engine::Collider& other) {
    if (!riderEnters(other)) return;
    // The message is a cue only: without it the checkpoint still saves and advances.
    SET_ACTIVE_OPTIONAL(savedPositionText, true);
    NEED(carResetClass);
    NEED(checkpoints);
    // The point outlives the checkpoint: it stays, unparented, for the rest of the level.
    engine::GameObject* point = engine().createObject(gameObject().name + "_respawn");
    point->transform().setPosition(transform().position());
    point->transform().setRotation(transform().rotation());
    carResetClass->closestTransform = point;
    checkpoints->changeTarget();
    engine().destroy(&gameObject(), 0.1f);
}

KICKSTAND_COMPONENT(enterCheckpoint) {
    c.field("arrowScript", &enterCheckpoint::arrowScript)
        .field("checkpoints", &enterCheckpoint::checkpoints)
        .field("savedPositionText", &enterCheckpoint::savedPositionText)
        .field("carResetClass", &enterCheckpoint::carResetClass);
}
