/*
 * Gives the level's chain its static count and registers the inherited fields and calls under this
 * class; the behaviour itself is in CheckpointChain, whose Start overwrites the count.
 */
#include "objectives/checkpoints.h"

#include "objectives/look_at_dest.h"
#include "platform/engine/engine.h"

int Checkpoints::checkpointCount = 0;

KICKSTAND_COMPONENT(Checkpoints) {
    c.staticField("checkpointCount", &Checkpoints::checkpointCount)
        .field("arrowScript", &Checkpoints::arrowScript)
        .field("counter", &Checkpoints::counter)
        .field("parkingSpot", &Checkpoints::parkingSpot)
        .atLaunch([] { Checkpoints::checkpointCount = 0; })
        .op("changeTarget", &Checkpoints::changeTarget)
        .op("activateParkingSpot", &Checkpoints::activateParkingSpot);
}
