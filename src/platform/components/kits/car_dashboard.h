#pragma once
// Where the car kit's vehicle controller writes its readings for a dashboard display. The game's own
// holder derives from it, so the kit needs no gameplay header.

#include "platform/engine/component.h"

class CarDashboard : public engine::Component {
public:
    float RPM = 0;   ///< engine speed, revolutions per minute
    float KMH = 0;   ///< road speed
    float Gear = 0;  ///< -1 reverse, 0 standing, 1.. forward
};
