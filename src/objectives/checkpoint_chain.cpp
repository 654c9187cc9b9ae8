/*
 * Aims the guidance arrow at the chain's children in turn and opens the parking trigger when the
 * destination comes up. Start closes the trigger, stores the child count and aims at child
 * `counter`; each changeTarget lowers the count and aims one child further. The count is the
 * subclass's static, reached through count().
 */
#include "objectives/checkpoint_chain.h"

#include "objectives/final_destination.h"
#include "objectives/look_at_dest.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void CheckpointChain::Start() {
    activateParkingSpot(false);
    if (!arrowScript) arrowScript = engine().findObjectOfType<lookAtDest>();
    count() = transform().childCount();
    engine::Transform* target = transform().getChild(counter);
    if (!target) {
        objectives::warnOnce(*this, warnedTarget_,
                             "counter " + std::to_string(counter) + " is outside the chain's " +
                                 std::to_string(transform().childCount()) + " children");
        return;
    }
    NEED(arrowScript);
    arrowScript->Target = &target->gameObject();
}

void CheckpointChain::changeTarget() {
    const int children = transform().childCount();
    if (counter >= children) return;
    --count();
    // The entered checkpoint is still in the child list, as its destruction is delayed. With
    // counter 0 the next target is child 1, which becomes child 0 once the entered one is gone, so
    // counter itself stays unchanged.
    engine::Transform* next = transform().getChild(counter + 1);
    if (!next) {
        // The last child was a checkpoint, not the destination: there is nothing to point at.
        objectives::warnOnce(*this, warnedTarget_,
                             "no child " + std::to_string(counter + 1) + " after the entered target (" +
                                 std::to_string(children) + " children); the last child must be the destination");
        return;
    }
    NEED(arrowScript);
    arrowScript->Target = &next->gameObject();
    if (next->gameObject().getComponent<FinalDestination>()) {
        log().info("DONE");
        activateParkingSpot(true);
    }
}

void CheckpointChain::Update() {
    // Three children give counts of 3, 2 and 1, so this holds after the second checkpoint, with
    // only the destination left.
    if (count() != 1) return;
    activateParkingSpot(true);
    log().info("------------------------- over here ---------------- ");
}

void CheckpointChain::activateParkingSpot(bool isActive) {
    engine::GameObject* spot = parkingSpot.empty() ? nullptr : parkingSpot[0].get();
    engine::Collider* trigger = spot ? spot->getComponent<engine::Collider>() : nullptr;
    if (!trigger) {
        objectives::warnOnce(*this, warnedSpot_,
                             parkingSpot.empty() ? "parkingSpot is empty"
                             : !spot             ? "parkingSpot[0] is empty"
                                                 : "parkingSpot[0] has no collider");
        return;
    }
    trigger->setEnabled(isActive);
}
