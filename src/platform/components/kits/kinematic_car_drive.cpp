#include "platform/components/kits/kinematic_car_drive.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kStandstill = 0.05f;     // m/s below which the car counts as standing
constexpr float kPushedTopSpeed = 1.3f;  // top speed while pushed, times the normal one
}

void KinematicCarDrive::step(const CarHandling& h, const CarDriveInput& input, float dt, engine::Transform& car,
                             CarDriveState& state) const {
    using engine::mathf::clamp;
    if (!(dt > 0)) {
        readings(h, state.forwardVelocity, input.engineOn, state);
        return;
    }
    float v = state.forwardVelocity;
    const float throttle = input.engineOn ? clamp(input.throttle, 0, 1) : 0.0f;
    const float brake = clamp(input.brake, 0, 1);
    auto slowBy = [&v](float amount) { v = std::fabs(v) <= amount ? 0.0f : v - std::copysign(amount, v); };

    if (throttle > 0) {
        // Throttle while rolling backwards first brakes the reverse motion.
        v += (v < 0 ? h.brakeDeceleration : h.acceleration) * throttle * dt;
    } else if (brake > 0) {
        if (v > kStandstill)
            v = std::max(0.0f, v - h.brakeDeceleration * brake * dt);
        else if (input.engineOn)
            v -= h.acceleration * 0.5f * brake * dt;  // held brake at a standstill reverses
        else
            slowBy(h.brakeDeceleration * brake * dt);
    } else {
        slowBy(h.rollingDrag * dt);
    }
    if (input.handbrake) slowBy(h.handbrakeDeceleration * dt);
    v += input.push * dt;
    // A push (nitro) lifts the top speed; once it ends the car settles back at the rolling drag.
    const float top = input.push > 0 ? h.maxSpeed * kPushedTopSpeed : h.maxSpeed;
    if (v > top) v = std::min(v, std::max(top, state.forwardVelocity - h.rollingDrag * dt));
    v = std::max(v, -h.maxReverseSpeed);
    if (!std::isfinite(v)) v = 0;

    // Steering bites only once the car rolls; reversing turns the other way, as a real car does.
    const float grip = std::min(1.0f, std::fabs(v) / 4.0f) * (input.handbrake ? 1.5f : 1.0f);
    const float yaw = clamp(input.steer, -1, 1) * h.turnRate * grip * dt * (v < 0 ? -1.0f : 1.0f);
    if (yaw != 0) car.rotate({0, yaw, 0}, true);
    if (v != 0) {
        engine::Vector3 fwd = car.forward();
        fwd.y = 0;
        if (fwd.sqrMagnitude() > 1e-8f) car.setPosition(car.position() + fwd.normalized() * (v * dt));
    }
    state.forwardVelocity = v;
    readings(h, v, input.engineOn, state);
}

void KinematicCarDrive::readings(const CarHandling& h, float v, bool engineOn, CarDriveState& state) {
    state.forwardVelocity = v;
    state.speed = std::fabs(v) * 3.6f;
    if (v < -kStandstill)
        state.gear = -1;
    else if (v <= kStandstill)
        state.gear = 0;
    else
        state.gear = std::clamp(1 + static_cast<int>(state.speed / std::max(1.0f, h.gearSpan)), 1, std::max(1, h.topGear));
    if (!engineOn) {
        state.engineRpm = 0;
        return;
    }
    float within = 0;
    if (state.gear > 0)
        within = std::min(1.0f, (state.speed - (state.gear - 1) * h.gearSpan) / std::max(1.0f, h.gearSpan));
    else if (state.gear < 0)
        within = std::min(1.0f, -v / std::max(0.1f, h.maxReverseSpeed)) * 0.5f;
    state.engineRpm = h.idleRpm + (h.redlineRpm - h.idleRpm) * within;
}
