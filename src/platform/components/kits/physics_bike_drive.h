#pragma once
// The drive of a bike with a BikeDynamics: it hands the rider's input to the physics and reads back
// the speed, gear and engine speed of the real motion. The bike moves in the fixed steps, not here.

#include "platform/components/kits/bike_drive.h"

class PhysicsBikeDrive : public BikeDrive {
public:
    void step(const BikeDriveInput& input, float dt, engine::Transform& bike, BikeDriveState& state) const override;
};
