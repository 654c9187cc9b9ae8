/*
 * Writes on-screen control values into the engine's shared input axes, clamped to -1..1. Throttle
 * and Steer each overwrite only their own axis, while Release zeroes both in one call.
 */
#include "platform/components/kits/bike_touch_input.h"

#include "platform/engine/engine.h"

void BikeTouchInput::Throttle(float amount) { engine().input().setAxis("Vertical", engine::mathf::clamp(amount, -1, 1)); }

void BikeTouchInput::Steer(float amount) { engine().input().setAxis("Horizontal", engine::mathf::clamp(amount, -1, 1)); }

void BikeTouchInput::Release() {
    engine().input().setAxis("Vertical", 0);
    engine().input().setAxis("Horizontal", 0);
}

KICKSTAND_COMPONENT(BikeTouchInput) {
    c.op("Throttle", &BikeTouchInput::Throttle).op("Steer", &BikeTouchInput::Steer).op("Release", &BikeTouchInput::Release);
}
