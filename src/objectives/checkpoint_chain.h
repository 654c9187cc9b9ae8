#pragma once
// What the two chain classes share: the children of the chain's object are its targets in riding order,
// checkpoints first and the destination last. Each class keeps its own class-wide count of targets not
// yet passed, so a scene holds one chain of each class.

#include <vector>

#include "platform/engine/component.h"

class lookAtDest;

class CheckpointChain : public engine::Component {
public:
    engine::Ref<lookAtDest> arrowScript;  ///< the guidance arrow; the first lookAtDest when left empty
    int counter = 0;                      ///< index offset of the target in the current child list
    /// Element 0 is the destination's object; its collider is the trigger the chain closes and opens.
    std::vector<engine::Ref<engine::GameObject>> parkingSpot;

    void Start() override;
    void Update() override;
    /// Advances by one: called by the checkpoints when the rider enters them.
    void changeTarget();
    /// Enables or disables the collider of parkingSpot[0].
    void activateParkingSpot(bool isActive);

protected:
    /// The class-wide count of the concrete class.
    virtual int& count() = 0;

private:
    bool warnedSpot_ = false, warnedTarget_ = false;
};
