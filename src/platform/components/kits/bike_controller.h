#pragma once
// The motorbike kit's bike controller: reads the rider's input, drives the bike through a BikeDrive and
// publishes speed, gear and engine speed for the HUD.
//
// Input: the "Vertical" axis (throttle > 0, brake < 0), "Horizontal" axis (steer) and "Lean" axis (the
// rider's weight, back < 0 < forward), plus the keys W/S/A/D, the arrows and LeftShift (lean back) /
// Space (lean forward). On-screen controls feed the same axes (BikeTouchInput); a tilt device or a
// steering wheel feeds "Horizontal". Headless, every control mode reads the same axes.
//
// A bike with a BikeDynamics rides on physics (PhysicsBikeDrive); one without moves kinematically. A
// scripted ride (ride()) replaces the input for a number of fixed steps.

#include <memory>

#include "platform/engine/component.h"
#include "platform/components/kits/bike_drive.h"

class BikeController : public engine::Component {
public:
    /// Control modes the level hands over (values as stored in the kit).
    static constexpr int kSimple = 1;
    static constexpr int kTilt = 2;

    int controlMode = kSimple;  ///< kSimple or kTilt; anything else is left as the template has it
    bool isActive = true;       ///< false: something else holds the bike (crash, flip); values stay as set
    float speed = 0;            ///< road speed, km/h, never negative
    int currentGear = 0;        ///< 0 standing or reversing, 1.. forward
    float engineRpm = 0;        ///< revolutions per minute
    float forwardVelocity = 0;  ///< m/s along the bike's forward axis, negative in reverse

    /// Engine speed and road speed of the bike that moved last, for HUD elements outside the bike.
    static float sharedEngineRpm;
    static float sharedRoadSpeed;

    /// Replaces the drive (the kinematic one by default). Shared, read-only: drives keep no state.
    void setDrive(std::shared_ptr<const BikeDrive> drive);
    const BikeDrive& drive() const;
    /// Stops the bike at once (after a reset or when the rider gets back on).
    void Halt();

    /// Rides with `input` instead of the player's for `seconds` of game time (whole fixed steps on a
    /// physics bike), then hands back to the player.
    void ride(const BikeDriveInput& input, float seconds);
    bool riding() const { return rideSteps_ > 0 || rideSeconds_ > 0; }
    /// For the physics: the ride's input for this fixed step, if one runs (and counts the step).
    bool takeRideStep(BikeDriveInput& input);
    /// Whether the bike rides on physics.
    bool hasPhysics() const;

    void Start() override;
    void Update() override;

private:
    BikeDriveInput readInput() const;
    std::shared_ptr<const BikeDrive> drive_;
    BikeDriveInput rideInput_;
    int rideSteps_ = 0;        // fixed steps left of a ride (physics)
    float rideSeconds_ = 0;    // seconds left of a ride (kinematic)
};
