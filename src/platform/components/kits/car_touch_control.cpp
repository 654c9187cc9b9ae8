/*
 * Turns the pressed flag and the configured amount into one driving value, and registers them with
 * the press and release operations.
 */
#include "platform/components/kits/car_touch_control.h"

#include "platform/engine/math.h"
#include "platform/engine/registry.h"

float CarTouchControl::value() const { return pressed ? engine::mathf::clamp01(amount) : 0.0f; }

KICKSTAND_COMPONENT(CarTouchControl) {
    c.field("pressed", &CarTouchControl::pressed)
        .field("amount", &CarTouchControl::amount)
        .op("OnPress", &CarTouchControl::OnPress)
        .op("OnRelease", &CarTouchControl::OnRelease);
}
