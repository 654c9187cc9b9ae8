#pragma once
// How a bike moves from the rider's input. The bike controller owns one drive and calls it every frame;
// a physics-backed drive can replace the kinematic one without touching the controller's callers.

#include "platform/engine/transform.h"

/// What the rider asks for this frame, each in its natural range.
struct BikeDriveInput {
    float throttle = 0;  ///< 0..1
    float brake = 0;     ///< 0..1; held at a standstill it reverses
    float steer = 0;     ///< -1 (left) .. 1 (right)
    float lean = 0;      ///< -1 (rider leans back: wheelie, backflip) .. 1 (forward)
};

/// What the drive reports back after a step.
struct BikeDriveState {
    float forwardVelocity = 0;  ///< metres per second along the bike's forward axis, negative in reverse
    float speed = 0;            ///< road speed in km/h, never negative
    int gear = 0;               ///< 0 at a standstill and in reverse, 1.. forward
    float engineRpm = 0;        ///< revolutions per minute
};

class BikeDrive {
public:
    virtual ~BikeDrive() = default;
    /// Advances the bike by `dt` scaled seconds: updates `state` and moves `bike`.
    virtual void step(const BikeDriveInput& input, float dt, engine::Transform& bike, BikeDriveState& state) const = 0;
};
