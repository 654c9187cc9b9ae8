#pragma once
// The motorbike kit's bike controller: reads the rider's input, drives the bike through a BikeDrive and
// publishes speed, gear and engine speed for the HUD.
//
// Input: the "Vertical" axis (throttle > 0, brake < 0) and "Horizontal" axis (steer), plus the keys
// W/S/A/D and the arrows. On-screen controls feed the same axes (BikeTouchInput); a tilt device feeds
// "Horizontal". Headless, both control modes read the same axes.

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

    void Start() override;
    void Update() override;

private:
    BikeDriveInput readInput() const;
    std::shared_ptr<const BikeDrive> drive_;
};
