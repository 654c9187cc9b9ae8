#pragma once
// A turntable: keeps its object turning about its own up axis, the same angle every frame.

#include "platform/engine/component.h"

class RotateVehicle : public engine::Component {
public:
    /// The turn per frame is this factor times the physics step length, in degrees.
    static constexpr float kTurnFactor = 20.0f;

    /// Turns by 20 × the fixed time step degrees, whatever the frame time.
    void Update() override;
};
