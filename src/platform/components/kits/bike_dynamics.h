#pragma once
// The motorbike kit's physics: turns the rider's input into torque on the rear wheel, brakes on both,
// steering of the front wheel, and the rider's balance: on the ground the bike leans into a curve as
// far as its speed and turn ask (and stands up again on a straight), in the air the rider's lean
// pitches it (wheelies, flips). Leaning past `fallAngle` is a fall, and a hard hit of the frame is a
// crash: both go to the rider (BikeRider::Crash).
//
// Lives on the bike's root next to its Rigidbody and BikeController; the handling numbers are fields
// set in the bike templates. Works in fixed steps: the input is the controller's latest (or a scripted
// ride's), so a run gives the same steps at any frame rate.

#include "platform/components/kits/bike_drive.h"
#include "platform/engine/component.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine
class BikeController;
class BikeRider;

class BikeDynamics : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> frontWheel;  ///< steered, braked
    engine::Ref<engine::WheelCollider> rearWheel;   ///< driven, braked

    float maxMotorTorque = 420;     ///< N·m on the rear wheel at full throttle from a standstill
    float topSpeed = 36;            ///< m/s where the engine's push has fallen to nothing
    float maxBrakeTorque = 900;     ///< N·m at full brake, split 60/40 front/rear
    float reverseTorque = 90;       ///< N·m backwards when the brake is held at a standstill
    float maxReverseSpeed = 3;      ///< m/s
    float engineBrakeTorque = 25;   ///< N·m on the rear wheel with neither throttle nor brake
    float maxSteerAngle = 28;       ///< degrees of front-wheel lock at walking pace
    float steerAngleAtTopSpeed = 5; ///< degrees of lock at top speed
    float maxLean = 45;             ///< degrees the rider leans into a curve at most
    float leanStiffness = 60;       ///< 1/s²: how hard the rider pulls the bike to the lean it needs
    float leanDamping = 14;         ///< 1/s: how the rider stops the bike rocking
    float airControl = 0.35f;       ///< share of the balance the rider keeps in the air
    float airPitchAcceleration = 7; ///< rad/s² the rider's lean turns the bike in the air
    float wheelieAcceleration = 4;  ///< rad/s² leaning back lifts the front on the ground
    float airPitchDamping = 1.5f;   ///< 1/s: with no lean asked, the rider steadies the pitch in the air
    float airLevelling = 3;         ///< 1/s²: with no lean asked, the rider turns the bike along its flight
    float fallAngle = 70;           ///< degrees of lean past which the bike falls
    float crashImpact = 12;         ///< m/s of a frame hit that throws the rider off
    float idleRpm = 1000;
    float redlineRpm = 7000;
    float gearSpan = 25;            ///< km/h covered by each gear
    int topGear = 5;

    /// The rider's wish from the latest frame (the controller's drive sets it).
    void setInput(const BikeDriveInput& input) { input_ = input; }
    /// Readings of the last fixed step.
    const BikeDriveState& state() const { return state_; }
    /// Signed lean from upright in degrees, of the last step.
    float lean() const { return lean_; }
    /// Whether either wheel touched the ground in the last step.
    bool grounded() const { return grounded_; }
    /// Stops the bike's motion at once (a reset).
    void halt();

    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void crash();
    void updateReadings(float v, const engine::WheelCollider& rear, float throttle);
    BikeDriveInput input_;
    BikeDriveState state_;
    float lean_ = 0;
    bool grounded_ = false;
    bool warned_ = false;
};
