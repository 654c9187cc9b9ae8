#pragma once
// How an engine vehicle moves from the driver's input. The car controller owns one drive and steps it
// every physics step; a drive on wheel colliders replaces the kinematic one without touching callers.

#include "platform/engine/transform.h"

/// What the driver asks for this step, each in its natural range.
struct CarDriveInput {
    float throttle = 0;      ///< 0..1
    float brake = 0;         ///< 0..1; held at a standstill it reverses
    float steer = 0;         ///< -1 (left) .. 1 (right)
    bool handbrake = false;  ///< locks the rear wheels
    bool engineOn = false;   ///< without the engine the throttle does nothing and the car rolls out
    float push = 0;          ///< extra acceleration along the car's forward axis, m/s² (nitro)
};

/// The handling numbers of one vehicle, set on its template in the scene.
struct CarHandling {
    float maxSpeed = 40.0f;  ///< m/s forward
    float maxReverseSpeed = 6.0f;
    float acceleration = 6.0f;  ///< m/s² at full throttle
    float brakeDeceleration = 12.0f;
    float handbrakeDeceleration = 9.0f;
    float rollingDrag = 1.5f;  ///< m/s² lost with neither throttle nor brake
    float turnRate = 60.0f;    ///< degrees per second at full lock once rolling
    float idleRpm = 900.0f;
    float redlineRpm = 6500.0f;
    float gearSpan = 30.0f;  ///< km/h covered by each forward gear
    int topGear = 5;
};

/// What the drive reports back after a step.
struct CarDriveState {
    float forwardVelocity = 0;  ///< m/s along the car's forward axis, negative in reverse
    float speed = 0;            ///< road speed in km/h, never negative
    int gear = 0;               ///< -1 reverse, 0 standing, 1.. forward
    float engineRpm = 0;        ///< 0 with the engine off
};

class CarDrive {
public:
    virtual ~CarDrive() = default;
    /// Advances the car by `dt` scaled seconds: updates `state` and moves `car`.
    virtual void step(const CarHandling& handling, const CarDriveInput& input, float dt, engine::Transform& car,
                      CarDriveState& state) const = 0;
};
