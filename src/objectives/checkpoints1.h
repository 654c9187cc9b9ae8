#pragma once
// A second chain class with a class-wide count of its own. No checkpoint advances it, so it points the
// arrow at its first target and opens its parking spot only when it has exactly one child.

#include "objectives/checkpoint_chain.h"

class Checkpoints1 : public CheckpointChain {
public:
    static int checkpointCount;

protected:
    int& count() override { return checkpointCount; }
};
