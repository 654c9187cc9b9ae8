#pragma once
// The level's checkpoint chain (see CheckpointChain); the checkpoints advance this one.

#include "objectives/checkpoint_chain.h"

class Checkpoints : public CheckpointChain {
public:
    /// Targets not yet passed: the child count at Start, one less at each advance.
    static int checkpointCount;

protected:
    int& count() override { return checkpointCount; }
};
