/*
 * Advances the chain when the rider enters the current target, then removes itself.
 */
#include "objectives/enter_checkpoint1.h"

#include "objectives/checkpoints.h"
#include "objectives/look_at_dest.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void enterCheckpoint1::OnTriggerEnter(engine::Collider& other) {
    if (!riderEnters(other)) return;
    // The 0.1 s delay keeps this object in the child list while changeTarget counts from it.
    engine().destroy(&gameObject(), 0.1f);
    NEED(checkpoints);
    checkpoints->changeTarget();
}

KICKSTAND_COMPONENT(enterCheckpoint1) {
    c.field("arrowScript", &enterCheckpoint1::arrowScript).field("checkpoints", &enterCheckpoint1::checkpoints);
}
