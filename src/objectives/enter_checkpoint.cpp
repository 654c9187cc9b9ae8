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
    objectives::setActive(savedPositionText, true);
    // The point outlives the checkpoint: it stays, unparented, for the rest of the level.
    engine::GameObject* point = engine().createObject(gameObject().name + "_respawn");
    point->transform().setPosition(transform().position());
    point->transform().setRotation(transform().rotation());
    if (carReset* service = carResetClass.get()) service->closestTransform = point;
    if (Checkpoints* chain = checkpoints.get()) chain->changeTarget();
    engine().destroy(&gameObject(), 0.1f);
}

KICKSTAND_COMPONENT(enterCheckpoint) {
    c.field("arrowScript", &enterCheckpoint::arrowScript)
        .field("checkpoints", &enterCheckpoint::checkpoints)
        .field("savedPositionText", &enterCheckpoint::savedPositionText)
        .field("carResetClass", &enterCheckpoint::carResetClass);
}
