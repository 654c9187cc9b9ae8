/*
 * Rides a two-wheeled rigid body: every fixed step turns the rider's input into wheel torques and
 * a steering angle, then adds roll and pitch torques that stand in for the rider's balance, and
 * finally derives speed, gear and engine speed. The input comes from input_ unless the controller
 * has a scripted ride running. A lean past fallAngle on the ground or a hard enough hit on the
 * frame ends in crash(), which passes it to the BikeRider.
 */
#include "platform/components/kits/bike_dynamics.h"

#include <algorithm>
#include <cmath>

#include "platform/components/kits/bike_controller.h"
#include "platform/components/kits/bike_rider.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/engine/engine.h"

using engine::Vector3;
namespace mathf = engine::mathf;

namespace {

/// Signed angle in radians from `from` to `to` about `axis` (both taken across the axis).
float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Removing the part along the axis leaves two vectors in the plane across it. atan2 needs no
    // unit lengths and keeps the sign: from the y axis to the x axis about z gives -90 degrees.
    const Vector3 a = from - axis * Vector3::dot(from, axis);
    const Vector3 b = to - axis * Vector3::dot(to, axis);
    return std::atan2(Vector3::dot(Vector3::cross(a, b), axis), Vector3::dot(a, b));
}

}  // namespace

// Clears the motion and the readings together, so no old speed or gear is reported; the engine is
// left idling.
void BikeDynamics::halt() {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    }
    state_ = BikeDriveState{};
    state_.engineRpm = idleRpm;
}

// Without a BikeRider on the bike or below it, nothing happens.
void BikeDynamics::crash() {
    if (BikeRider* rider = gameObject().getComponentInChildren<BikeRider>()) rider->Crash();
}

void BikeDynamics::FixedUpdate() {
    auto* body = GetComponent<engine::Rigidbody>();
    engine::WheelCollider* front = frontWheel.get();
    engine::WheelCollider* rear = rearWheel.get();
    if (!body || !front || !rear) {
        if (!warned_) log().warning("BikeDynamics on " + gameObject().path() + ": needs a Rigidbody and both wheels");
        // Keeps the warning to one per component instead of one per fixed step.
        warned_ = true;
        return;
    }
    BikeController* controller = GetComponent<BikeController>();
    BikeDriveInput in = input_;
    // Called before the isActive check, so a ride's steps keep counting down while the bike is
    // inactive, though their input is then discarded.
    if (controller) controller->takeRideStep(in);
    const bool active = !controller || controller->isActive;
    // An inactive bike coasts on the rear engine brake and gets no balance torque, so it can tip
    // over freely.
    if (!active) in = BikeDriveInput{};
    in.throttle = mathf::clamp01(in.throttle);
    in.brake = mathf::clamp01(in.brake);
    in.steer = mathf::clamp(in.steer, -1, 1);
    in.lean = mathf::clamp(in.lean, -1, 1);

    const engine::Transform& t = transform();
    const Vector3 fwd = t.forward(), up = t.up(), right = t.right();
    const Vector3 vel = body->velocity();
    // Speed along the bike's own forward axis; the sign tells reverse from forward and picks
    // between driving and braking below.
    const float v = Vector3::dot(vel, fwd);
    grounded_ = front->isGrounded() || rear->isGrounded();

    // Engine and brakes.
    float motor = 0, brakeFront = 0, brakeRear = 0;
    // Throttle is tested first, so the brake has no effect while both are held. Rolling backwards
    // faster than 0.5 m/s, throttle brakes at half strength before it drives.
    if (in.throttle > 0) {
        if (v < -0.5f) {
            brakeFront = brakeRear = 0.5f * maxBrakeTorque * in.throttle;
        } else {
            // Torque fades with the square of speed: at half of topSpeed 1 - 0.25 = 75% is left,
            // at topSpeed none. The max keeps it from turning negative beyond that, as on a
            // descent.
            const float fall = std::max(0.0f, 1.0f - (v / topSpeed) * (v / topSpeed));
            motor = maxMotorTorque * in.throttle * fall;
        }
    } else if (in.brake > 0) {
        // Above 0.5 m/s the brake is split 60/40 in favour of the front wheel. Below that the same
        // control drives backwards, until maxReverseSpeed is reached and neither motor nor brake
        // acts.
        if (v > 0.5f) {
            brakeFront = 0.6f * maxBrakeTorque * in.brake;
            brakeRear = 0.4f * maxBrakeTorque * in.brake;
        } else if (v > -maxReverseSpeed) {
            motor = -reverseTorque * in.brake;
        }
    } else {
        brakeRear = engineBrakeTorque;
    }
    // All four torques are written every step, zeros included, so nothing from the previous step
    // stays on a wheel.
    rear->motorTorque = motor;
    rear->brakeTorque = brakeRear;
    front->motorTorque = 0;
    front->brakeTorque = brakeFront;
    const float speedShare = mathf::clamp01(std::fabs(v) / std::max(1.0f, topSpeed));
    // The steering range narrows with speed; at half of topSpeed the limit lies midway between the
    // two angles.
    front->steerAngle = in.steer * mathf::lerp(maxSteerAngle, steerAngleAtTopSpeed, speedShare);
    rear->steerAngle = 0;

    // Balance: the bike's up should point along gravity plus the curve's pull (centripetal), so the
    // rider leans in as a real one does; the lean is limited to maxLean.
    const Vector3 spin = body->angularVelocity();
    const Vector3 worldUp = Vector3::up();
    lean_ = signedAngle(worldUp, up, fwd) * mathf::kRad2Deg;
    if (active) {
        // Spin cross velocity is the centripetal acceleration: 10 m/s while turning at 0.5 rad/s
        // gives 5 m/s², a lean of atan(5 / 9.81), about 27 degrees. In the air there is no such
        // pull, so the bike is rolled upright.
        Vector3 pull = grounded_ ? Vector3::cross(spin, vel) : Vector3::zero();  // a steady turn's pull
        // Taking out the vertical part keeps pitching over a bump from changing the gravity share
        // of the target.
        pull -= worldUp * Vector3::dot(pull, worldUp);
        // The sideways pull that matches maxLean, for example 9.81 m/s² at 45 degrees. maxLean
        // must stay below 90, where the tangent has no finite value.
        const float maxPull = 9.81f * std::tan(maxLean * mathf::kDeg2Rad);
        if (pull.magnitude() > maxPull) pull = pull.normalized() * maxPull;
        const Vector3 wanted = (worldUp * 9.81f + pull).normalized();
        const float error = signedAngle(up, wanted, fwd);
        const float rollRate = Vector3::dot(spin, fwd);
        const float share = grounded_ ? 1.0f : airControl;
        // A damped spring: stiffness pulls the roll toward the target and damping opposes the
        // current roll rate, which limits swinging past it. With the wheels off the ground both
        // are scaled by airControl.
        const float accel = share * (leanStiffness * error - leanDamping * rollRate);
        body->addTorque(fwd * accel, engine::ForceMode::Acceleration);
        // Leaning back pitches the nose up (about -right), forward pulls it down.
        if (!grounded_) {
            // With no lean asked the rider holds the bike along its flight, so it lands on its wheels.
            const float pitchRate = Vector3::dot(spin, right);
            float steady = 0;
            // Levelling needs a flight direction, so it waits for more than 1 m/s. Any lean input
            // turns off both levelling and pitch damping, leaving the rider's torque alone.
            if (in.lean == 0 && vel.sqrMagnitude() > 1) {
                const float offFlight = signedAngle(fwd, vel.normalized(), right);
                steady = airLevelling * offFlight - airPitchDamping * pitchRate;
            }
            body->addTorque(right * (in.lean * airPitchAcceleration + steady), engine::ForceMode::Acceleration);
        }
        else if (in.lean < 0 && v > 1)
            body->addTorque(right * (in.lean * wheelieAcceleration), engine::ForceMode::Acceleration);
        // Checked on the ground and while active, so rolling over in a jump does not count as a
        // fall until a wheel touches. lean_ is the angle measured at the start of this step.
        if (grounded_ && std::fabs(lean_) > fallAngle) crash();
    }
    updateReadings(v, *rear, in.throttle);
}

void BikeDynamics::updateReadings(float v, const engine::WheelCollider& rear, float throttle) {
    state_.forwardVelocity = v;
    state_.speed = std::fabs(v) * 3.6f;
    // The engine turns with the rear wheel (in the air too), at least at idle.
    const float wheelKmh = std::fabs(rear.rpm()) * 2.0f * mathf::kPi * rear.radius / 60.0f * 3.6f;
    // At a standstill the wheel says nothing about the engine, so the throttle revs it instead, at
    // most a fifth of the way from idle to redline.
    if (v <= 0.05f && wheelKmh < 1) {
        state_.gear = 0;
        state_.engineRpm = idleRpm + (redlineRpm - idleRpm) * 0.2f * throttle;
        return;
    }
    // With gearSpan 30, a wheel speed of 75 km/h gives 1 + 2 = gear 3, and the engine is (75 - 60)
    // / 30 = half way from idle to redline. Past the top gear's span it stays at redline.
    const int gear = std::clamp(1 + static_cast<int>(wheelKmh / std::max(1.0f, gearSpan)), 1, std::max(1, topGear));
    // Reverse is shown as 0, while the computed gear still sets the engine speed below.
    state_.gear = v < -0.05f ? 0 : gear;
    const float within = mathf::clamp01((wheelKmh - (gear - 1) * gearSpan) / std::max(1.0f, gearSpan));
    state_.engineRpm = idleRpm + (redlineRpm - idleRpm) * within;
}

void BikeDynamics::OnCollisionEnter(engine::Collision& collision) {
    // Only the frame's own hits: the rider's body and head answer for themselves (BikeRider).
    if (!collision.thisCollider || &collision.thisCollider->gameObject() != &gameObject()) return;
    // Touching an object tagged Player is not a crash, however hard the contact.
    if (collision.gameObject && collision.gameObject->compareTag("Player")) return;
    const auto& r = collision.relativeVelocity;
    // Uses the speed of the two bodies relative to each other, so being struck while standing
    // still can also throw the rider; exactly crashImpact is enough.
    if (std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z) >= crashImpact) crash();
}

// lean and grounded are results of the last step; their setters do nothing, so writing them has no
// effect.
KICKSTAND_COMPONENT(BikeDynamics) {
    c.field("frontWheel", &BikeDynamics::frontWheel)
        .field("rearWheel", &BikeDynamics::rearWheel)
        .field("maxMotorTorque", &BikeDynamics::maxMotorTorque)
        .field("topSpeed", &BikeDynamics::topSpeed)
        .field("maxBrakeTorque", &BikeDynamics::maxBrakeTorque)
        .field("reverseTorque", &BikeDynamics::reverseTorque)
        .field("maxReverseSpeed", &BikeDynamics::maxReverseSpeed)
        .field("engineBrakeTorque", &BikeDynamics::engineBrakeTorque)
        .field("maxSteerAngle", &BikeDynamics::maxSteerAngle)
        .field("steerAngleAtTopSpeed", &BikeDynamics::steerAngleAtTopSpeed)
        .field("maxLean", &BikeDynamics::maxLean)
        .field("leanStiffness", &BikeDynamics::leanStiffness)
        .field("leanDamping", &BikeDynamics::leanDamping)
        .field("airControl", &BikeDynamics::airControl)
        .field("airPitchAcceleration", &BikeDynamics::airPitchAcceleration)
        .field("wheelieAcceleration", &BikeDynamics::wheelieAcceleration)
        .field("airPitchDamping", &BikeDynamics::airPitchDamping)
        .field("airLevelling", &BikeDynamics::airLevelling)
        .field("fallAngle", &BikeDynamics::fallAngle)
        .field("crashImpact", &BikeDynamics::crashImpact)
        .field("idleRpm", &BikeDynamics::idleRpm)
        .field("redlineRpm", &BikeDynamics::redlineRpm)
        .field("gearSpan", &BikeDynamics::gearSpan)
        .field("topGear", &BikeDynamics::topGear)
        .property<float>(
            "lean", [](const BikeDynamics& d) { return d.lean(); }, [](BikeDynamics&, float) {})
        .property<bool>(
            "grounded", [](const BikeDynamics& d) { return d.grounded(); }, [](BikeDynamics&, bool) {});
}
