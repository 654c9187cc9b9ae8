/*
 * Keeps a checkpoint visible and its trigger enabled only while the arrow's Target is this object.
 * Update applies that state every frame, so advancing the chain hides one gate and shows the next
 * without the gates knowing each other. Subclasses call riderEnters first and act only when it
 * returns true.
 */
#include "objectives/checkpoint_gate.h"

#include <algorithm>

#include "objectives/checkpoints.h"
#include "objectives/look_at_dest.h"
#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

namespace {
constexpr int kParts = 3;
}

void CheckpointGate::Start() {
    if (!arrowScript) arrowScript = engine().findObjectOfType<lookAtDest>();
    if (!checkpoints) checkpoints = engine().findObjectOfType<Checkpoints>();
}

bool CheckpointGate::isCurrent() const {
    NEED_IF_SET(arrowScript, false);  // read every frame
    return arrowScript->Target.get() == &gameObject();
}

void CheckpointGate::Update() {
    const bool current = isCurrent();
    const int children = transform().childCount();
    if (children < kParts)
        objectives::warnOnce(*this, warnedParts_,
                             "a checkpoint needs " + std::to_string(kParts) + " children (its visible parts), it has " +
                                 std::to_string(children));
    for (int i = 0; i < std::min(children, kParts); ++i) transform().getChild(i)->gameObject().setActive(current);
    if (engine::Collider* trigger = gameObject().getComponent<engine::Collider>()) trigger->setEnabled(current);
}

bool CheckpointGate::riderEnters(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return false;
    // Once the chain has moved the arrow on, a second collider of the same rider fails the
    // isCurrent test.
    if (!isCurrent() || gameObject().isPendingDestroy()) return false;
    return true;
}
