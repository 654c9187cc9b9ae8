#pragma once
// Lifts the wheel colliders of the one scooter model whose wheels sit too low: the first objects named
// "Wheel_FWheelCollider" and "Wheel_BWheelCollider" get their wheel collider's centre at (0, 0.1, 0).

#include "platform/engine/component.h"

class VespaFix : public engine::Component {
public:
    engine::Ref<engine::GameObject> a, b;  ///< the front and back wheel collider objects, found in Start

    void Start() override;
};
