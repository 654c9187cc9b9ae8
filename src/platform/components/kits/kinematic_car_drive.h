#pragma once
// A car without a physics world: speed follows throttle, brake and handbrake, the heading turns with
// the steering once the car rolls, and the car slides along its flat forward axis. Deterministic for a
// given sequence of steps, which is what headless runs and scenarios need.

#include "platform/components/kits/car_drive.h"

class KinematicCarDrive : public CarDrive {
public:
    void step(const CarHandling& handling, const CarDriveInput& input, float dt, engine::Transform& car,
              CarDriveState& state) const override;
    /// Gear and engine speed for a forward velocity (m/s) with the engine on or off.
    static void readings(const CarHandling& handling, float forwardVelocity, bool engineOn, CarDriveState& state);
};
