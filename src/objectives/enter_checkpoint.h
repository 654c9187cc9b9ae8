#pragma once
// A checkpoint that saves the respawn point: entering it shows the saved message, leaves a point at
// the checkpoint's pose for the reset service, advances the chain and removes the checkpoint.

#include "objectives/checkpoint_gate.h"

class carReset;

class enterCheckpoint : public CheckpointGate {
public:
    engine::Ref<engine::GameObject> savedPositionText;  ///< shown at the entry; hides itself
    engine::Ref<carReset> carResetClass;                ///< the first carReset in the scene, taken in Start

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
