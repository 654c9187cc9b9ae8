#pragma once
// A bike without physics: speed follows throttle and brake, the heading turns with the steering, and
// the bike slides along its forward axis. Enough for headless runs and scenarios to ride a level.

#include "platform/components/kits/bike_drive.h"

class KinematicBikeDrive : public BikeDrive {
public:
    float maxSpeed = 33.0f;         ///< m/s forward (about 120 km/h)
    float maxReverseSpeed = 4.0f;   ///< m/s backward
    float acceleration = 7.0f;      ///< m/s² at full throttle
    float brakeDeceleration = 15.0f;
    float rollingDrag = 2.0f;       ///< m/s² lost with neither throttle nor brake
    float turnRate = 90.0f;         ///< degrees per second at full lock and speed
    float idleRpm = 1000.0f;
    float redlineRpm = 7000.0f;
    float gearSpan = 25.0f;         ///< km/h covered by each gear
    int topGear = 5;

    void step(const BikeDriveInput& input, float dt, engine::Transform& bike, BikeDriveState& state) const override;
};
