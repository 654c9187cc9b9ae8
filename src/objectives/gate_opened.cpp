/*
 * Enables the Animator on each wing when a collider tagged Player enters. Nothing here disables
 * them again, so the rider's leaving does not close the gate.
 */
#include "objectives/gate_opened.h"

#include "objectives/objective_util.h"
#include "platform/components/tween/animator.h"
#include "platform/engine/engine.h"

namespace {
void enableAnimator(engine::Component& owner, engine::GameObject& wing) {
    // A wing without an Animator is only logged, so the other wing can still open.
    if (auto* animator = wing.getComponent<engine::tween::Animator>())
        animator->setEnabled(true);
    else
        owner.log().debug("GateOpened on " + owner.gameObject().path() + ": no Animator on " + wing.path());
}
}  // namespace

void GateOpened::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    NEED(RightAnimator);
    enableAnimator(*this, *RightAnimator.get());
    NEED(LeftAnimator);
    enableAnimator(*this, *LeftAnimator.get());
}

KICKSTAND_COMPONENT(GateOpened) {
    c.field("RightAnimator", &GateOpened::RightAnimator).field("LeftAnimator", &GateOpened::LeftAnimator);
}
