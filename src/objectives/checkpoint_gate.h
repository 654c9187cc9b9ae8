#pragma once
// What both checkpoint kinds share: they find the arrow and the chain, and only the chain's current
// target shows its parts (children 0, 1 and 2) and has its trigger enabled.

#include "platform/engine/component.h"

class lookAtDest;
class Checkpoints;

class CheckpointGate : public engine::Component {
public:
    engine::Ref<lookAtDest> arrowScript;   ///< read to know whether this checkpoint is the current target
    engine::Ref<Checkpoints> checkpoints;  ///< the chain to advance

    void Start() override;
    void Update() override;
    /// The arrow points at this checkpoint.
    bool isCurrent() const;

protected:
    /// Entered by the rider while current (the trigger is off otherwise; a second collider of the
    /// same rider in the same step is not a second entry).
    bool riderEnters(engine::Collider& other);

private:
    bool warnedParts_ = false;
};
