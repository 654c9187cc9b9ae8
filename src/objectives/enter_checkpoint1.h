#pragma once
// A checkpoint that only advances the chain: it saves no respawn point and shows no message.

#include "objectives/checkpoint_gate.h"

class enterCheckpoint1 : public CheckpointGate {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
