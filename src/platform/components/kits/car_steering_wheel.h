#pragma once
// The car kit's on-screen steering wheel: the player turns it, it reports -1 (full left) .. 1 (full
// right), and it springs back to the centre when let go.

#include "platform/engine/component.h"

class CarSteeringWheel : public engine::Component {
public:
    float input = 0;  ///< -1 .. 1
    float returnSpeed = 3.0f;  ///< per second back to the centre while not held
    bool held = false;

    /// Turns the wheel to `amount` (clamped) and holds it there.
    void Turn(float amount);
    /// Lets go: the wheel returns to the centre.
    void Release() { held = false; }

    void Update() override;
};
