/*
 * Turns its object a fixed angle per update: a 0.02 s step gives 0.4 degrees.
 */
#include "menu/rotate_vehicle.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(RotateVehicle) {}

void RotateVehicle::Update() {
    transform().rotate({0.0f, kTurnFactor * engine().time().fixedDeltaTime, 0.0f});
}
