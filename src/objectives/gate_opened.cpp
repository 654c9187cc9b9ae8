#include "objectives/gate_opened.h"

#include "objectives/objective_util.h"
#include "platform/components/tween/animator.h"
#include "platform/engine/engine.h"

namespace {
void enableAnimator(engine::Component& owner, const engine::Ref<engine::GameObject>& wing) {
    engine::GameObject* go = wing.get();
    engine::tween::Animator* animator = go ? go->getComponent<engine::tween::Animator>() : nullptr;
    if (animator)
        animator->setEnabled(true);
    else
        owner.log().debug("GateOpened: a wing without an Animator");
}
}  // namespace

void GateOpened::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    enableAnimator(*this, RightAnimator);
    enableAnimator(*this, LeftAnimator);
}

KICKSTAND_COMPONENT(GateOpened) {
    c.field("RightAnimator", &GateOpened::RightAnimator).field("LeftAnimator", &GateOpened::LeftAnimator);
}
