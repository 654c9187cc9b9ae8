#pragma once
// On a vehicle: how far behind and how high the car kit's chase camera sits for it.

#include "platform/engine/component.h"

class CarCameraConfig : public engine::Component {
public:
    float distance = 10.0f;  ///< metres behind the vehicle
    float height = 5.0f;     ///< metres above it
};
