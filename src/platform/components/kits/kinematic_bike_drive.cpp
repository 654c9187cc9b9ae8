/*
 * Advances the bike one step from the velocity kept in the state: the pedals change the speed, the
 * steering turns the heading, the bike moves along the new heading, and the readings follow from
 * the result. The drive holds only tuning numbers, so the caller must pass the same state back
 * each step.
 */
#include "platform/components/kits/kinematic_bike_drive.h"

#include <algorithm>
#include <cmath>

void KinematicBikeDrive::step(const BikeDriveInput& input, float dt, engine::Transform& bike,
                              BikeDriveState& state) const {
    using engine::mathf::clamp;
    float v = state.forwardVelocity;
    const float throttle = clamp(input.throttle, 0, 1);
    const float brake = clamp(input.brake, 0, 1);
    // Throttle wins: with both held, the brake is ignored.
    if (throttle > 0) {
        // Throttle while rolling backwards first brakes the reverse motion.
        v += (v < 0 ? brakeDeceleration : acceleration) * throttle * dt;
    } else if (brake > 0) {
        if (v > 0.05f)
            v = std::max(0.0f, v - brakeDeceleration * brake * dt);
        else
            v -= acceleration * 0.5f * brake * dt;  // held brake at a standstill backs the bike up
    } else {
        const float drag = rollingDrag * dt;
        v = std::fabs(v) <= drag ? 0.0f : v - std::copysign(drag, v);
    }
    v = clamp(v, -maxReverseSpeed, maxSpeed);

    // Steering bites only once the bike rolls, so a standing bike does not spin on the spot.
    const float grip = std::min(1.0f, std::fabs(v) / 5.0f);
    // At 2.5 m/s grip is 0.5, so full lock turns 45 degrees per second at a turnRate of 90; in
    // reverse the sign flips.
    const float yaw = clamp(input.steer, -1, 1) * turnRate * grip * dt * (v < 0 ? -1.0f : 1.0f);
    if (yaw != 0) bike.rotate({0, yaw, 0}, true);
    if (v != 0) {
        engine::Vector3 fwd = bike.forward();
        // Flattened so that a pitched bike neither climbs nor sinks.
        fwd.y = 0;
        bike.setPosition(bike.position() + fwd.normalized() * (v * dt));
    }

    state.forwardVelocity = v;
    state.speed = std::fabs(v) * 3.6f;
    if (v <= 0.05f) {
        state.gear = 0;
        state.engineRpm = idleRpm + (v < 0 ? (redlineRpm - idleRpm) * (-v / maxReverseSpeed) * 0.5f : 0.0f);
    } else {
        // With the default numbers, 16 m/s is 57.6 km/h: gear 3, 0.304 of the way through it, 2824
        // rpm.
        const int gear = std::min(topGear, 1 + static_cast<int>(state.speed / gearSpan));
        state.gear = gear;
        const float within = std::min(1.0f, (state.speed - (gear - 1) * gearSpan) / gearSpan);
        state.engineRpm = idleRpm + (redlineRpm - idleRpm) * within;
    }
}
