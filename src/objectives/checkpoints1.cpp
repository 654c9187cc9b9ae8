/*
 * Registers a chain that runs the same base code as Checkpoints on a separate static count, so an
 * advance of that chain leaves this count as it is.
 */
#include "objectives/checkpoints1.h"

#include "objectives/look_at_dest.h"
#include "platform/engine/engine.h"

int Checkpoints1::checkpointCount = 0;

KICKSTAND_COMPONENT(Checkpoints1) {
    c.staticField("checkpointCount", &Checkpoints1::checkpointCount)
        .field("arrowScript", &Checkpoints1::arrowScript)
        .field("counter", &Checkpoints1::counter)
        .field("parkingSpot", &Checkpoints1::parkingSpot)
        .atLaunch([] { Checkpoints1::checkpointCount = 0; })
        .op("changeTarget", &Checkpoints1::changeTarget)
        .op("activateParkingSpot", &Checkpoints1::activateParkingSpot);
}
