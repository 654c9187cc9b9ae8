/*
 * Sets the wheels' angles from total physics time instead of adding to them, so no rounding error
 * builds up: 3 s at 90 degrees per second gives 270. Short lists and empty slots are tolerated.
 */
#include "vehicle/wheel_move.h"

#include <algorithm>

#include "platform/engine/engine.h"

void wheelMove::Update() {
    const float angle = engine().time().fixedTime() * WheelSpeed;
    const size_t n = std::min<size_t>(Wheels.size(), kWheelCount);
    for (size_t i = 0; i < n; ++i)
        if (engine::GameObject* wheel = Wheels[i].get()) wheel->transform().setLocalEulerAngles({angle, 0, 0});
}

KICKSTAND_COMPONENT(wheelMove) { c.field("Wheels", &wheelMove::Wheels).field("WheelSpeed", &wheelMove::WheelSpeed); }
