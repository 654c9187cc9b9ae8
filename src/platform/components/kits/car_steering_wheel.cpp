/*
 * Turn() stores the input and marks the wheel held; Update() leaves it alone until Release()
 * clears that mark.
 */
#include "platform/components/kits/car_steering_wheel.h"

#include <cmath>

#include "platform/engine/engine.h"

void CarSteeringWheel::Turn(float amount) {
    // A NaN or infinite amount counts as centred.
    input = std::isfinite(amount) ? engine::mathf::clamp(amount, -1, 1) : 0.0f;
    held = true;
}

void CarSteeringWheel::Update() {
    if (held) return;
    const float back = returnSpeed * engine().time().deltaTime();
    // Snapping to 0 avoids overshoot: with a step of 0.05, an input of 0.03 becomes 0, not -0.02.
    input = std::fabs(input) <= back ? 0.0f : input - std::copysign(back, input);
}

KICKSTAND_COMPONENT(CarSteeringWheel) {
    c.field("input", &CarSteeringWheel::input)
        .field("returnSpeed", &CarSteeringWheel::returnSpeed)
        .field("held", &CarSteeringWheel::held)
        .op("Turn", &CarSteeringWheel::Turn)
        .op("Release", &CarSteeringWheel::Release);
}
