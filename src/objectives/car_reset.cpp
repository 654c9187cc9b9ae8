#include "objectives/car_reset.h"

#include "platform/engine/engine.h"

void carReset::ResetCar() { log().debug("carReset: ResetCar"); }

KICKSTAND_COMPONENT(carReset) { c.op("ResetCar", &carReset::ResetCar); }
