/*
 * Each fixed step gathers the driver's input, then either sets steering and torques on four wheel
 * colliders or hands the step to the CarDrive, and copies the resulting readings to the public
 * fields, the dashboard and the engine sound. The choice is made afresh through wheeledBody, which
 * addForce and OnCollisionEnter also follow. On the kinematic path, pushes gather in pendingForce_
 * until the next step uses them, and forwardVelocity carries the motion from step to step, so Halt
 * and the bounce act by changing it.
 */
#include "platform/components/kits/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/components/audio/audio_source.h"
#include "platform/components/audio/engine_sound.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/car_dashboard.h"
#include "platform/components/kits/car_steering_wheel.h"
#include "platform/components/kits/car_touch_control.h"
#include "platform/components/kits/kinematic_car_drive.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"

namespace engine {

namespace {
constexpr float kStandstill = 0.05f;  // m/s below which the car counts as standing
// One instance is built on first use and shared by every controller without a drive of its own.
std::shared_ptr<const CarDrive> defaultDrive() {
    static const auto drive = std::make_shared<const KinematicCarDrive>();
    return drive;
}
}  // namespace

void CarController::setEngineRunning(bool running) {
    engineRunning = running;
    // The readings follow at once: a stopped engine shows 0 rpm before the next step.
    CarDriveState state{forwardVelocity, speed, currentGear, engineRpm};
    // Works on a local copy of the readings, of which only the rpm is taken back; speed and gear
    // keep their values until the next step.
    KinematicCarDrive::readings(handling, forwardVelocity, engineRunning, state);
    engineRpm = state.engineRpm;
    if (CarDashboard* d = dashboard.get()) d->RPM = engineRpm;
    EngineSound::follow(GetComponent<AudioSource>(), engineRunning, engineRpm);
}

void CarController::setTouchControls(const std::vector<CarTouchControl*>& controls) {
    // The old set is dropped first, so a shorter list cannot leave controls from an earlier call
    // behind.
    touchControls.assign(kTouchControlCount, Ref<CarTouchControl>());
    for (size_t i = 0; i < controls.size() && i < touchControls.size(); ++i) touchControls[i] = controls[i];
}

// Passing null goes back to the default drive.
void CarController::setDrive(std::shared_ptr<const CarDrive> drive) { drive_ = drive ? std::move(drive) : defaultDrive(); }

const CarDrive& CarController::drive() const { return drive_ ? *drive_ : *defaultDrive(); }

void CarController::Halt() {
    forwardVelocity = 0;
    speed = 0;
    currentGear = 0;
    // Pushes still waiting are dropped too, or the next kinematic step would set the halted car
    // moving again.
    pendingForce_ = {};
}

void CarController::addForce(const Vector3& force) {
    // A single NaN or infinity would stay in the sum and spread from there into the car's
    // velocity, so such a force is dropped whole.
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
    if (Rigidbody* body = wheeledBody())
        body->addForce(force, ForceMode::Force);
    else
        pendingForce_ = pendingForce_ + force;
}

// All of the first four wheels must be set; one empty entry puts the car on the kinematic drive.
// Entries past the fourth are ignored.
Rigidbody* CarController::wheeledBody() const {
    if (wheelColliders.size() < 4) return nullptr;
    for (size_t i = 0; i < 4; ++i)
        if (!wheelColliders[i]) return nullptr;
    return gameObject().getComponent<Rigidbody>();
}

void CarController::stepOnWheels(Rigidbody& body, const CarDriveInput& input) {
    // Signed speed along the car's nose: negative when rolling back, and blind to sideways
    // sliding.
    const float v = Vector3::dot(body.velocity(), transform().forward());
    // With the engine off the throttle counts as zero, so a held pedal falls through to the brake
    // or rolling branch below.
    const float throttle = input.engineOn ? mathf::clamp01(input.throttle) : 0.0f;
    const float brake = mathf::clamp01(input.brake);
    float motor = 0, braking = 0;
    // Throttle wins when both pedals are held. At or above maxSpeed it gives neither motor nor
    // brake torque, so the car coasts.
    if (throttle > 0) {
        // Rolling back at 2 m/s with half throttle gives 3000 * 0.5 = 1500 N·m of braking per
        // wheel and no motor torque; the drive forward begins once the car is within the
        // standstill band.
        if (v < -kStandstill)
            braking = brakeTorque * throttle;  // throttle while rolling back first stops the car
        else if (v < handling.maxSpeed)
            motor = motorTorque * throttle;
    } else if (brake > 0) {
        // Above the standstill band the pedal brakes; at or below it the same pedal reverses, up
        // to maxReverseSpeed and only with the engine on.
        if (v > kStandstill)
            braking = brakeTorque * brake;
        else if (input.engineOn && v > -handling.maxReverseSpeed)
            motor = -motorTorque * 0.5f * brake;  // held brake at a standstill reverses
    } else {
        braking = rollingBrakeTorque;
    }
    const float steer = mathf::clamp(input.steer, -1, 1) * maxSteerAngle;
    // A car left standing falls asleep; the driver's input wakes it (torques alone do not).
    if ((motor != 0 || steer != 0 || input.handbrake) && body.isSleeping()) body.wakeUp();
    // Relies on the list order, front pair first. Each value is written on every wheel at every
    // step, zeros included, so no torque or angle lingers from the step before.
    for (size_t i = 0; i < 4; ++i) {
        WheelCollider* w = wheelColliders[i].get();
        const bool front = i < 2;
        w->steerAngle = front ? steer : 0.0f;
        // The torque is split between the two rear wheels: 1500 N·m at full throttle is 750 each,
        // and full reverse, already halved to -750, is -375 each.
        w->motorTorque = front ? 0.0f : motor * 0.5f;
        // The handbrake adds to the pedal on the rear wheels: both at full give 3000 + 5000 = 8000
        // N·m there and 3000 at the front.
        w->brakeTorque = braking + (!front && input.handbrake ? handbrakeTorque : 0.0f);
    }
}

// Sets the rpm before the first step, so an engine already running at the start does not read 0.
void CarController::Start() {
    CarDriveState state;
    KinematicCarDrive::readings(handling, forwardVelocity, engineRunning, state);
    engineRpm = state.engineRpm;
}

float CarController::touch(int index) const {
    // Outside touch mode, or for a control that was not handed over, the value is 0, which leaves
    // the other input sources in charge.
    if (!touchMode || index < 0 || index >= static_cast<int>(touchControls.size())) return 0;
    const CarTouchControl* c = touchControls[index].get();
    return c ? c->value() : 0.0f;
}

CarDriveInput CarController::readInput() const {
    using engine::KeyCode;
    const Input& in = engine().input();
    auto key = [&in](KeyCode a, KeyCode b) { return in.getKey(a) || in.getKey(b) ? 1.0f : 0.0f; };
    const float vertical = in.getAxis("Vertical");
    CarDriveInput out;
    // The strongest source counts rather than the sum. The axis is split by sign: a vertical value
    // of -0.6 gives no throttle here and 0.6 of brake below.
    out.throttle = std::max({key(KeyCode::W, KeyCode::UpArrow), std::max(0.0f, vertical), touch(kThrottle)});
    out.brake = std::max({key(KeyCode::S, KeyCode::DownArrow), std::max(0.0f, -vertical), touch(kBrake)});
    out.handbrake = in.getKey(KeyCode::Space) || touch(kHandbrake) > 0;

    // Steering: the keyboard and the analogue axis (a tilt device feeds it) always count; the touch
    // buttons only in the button scheme, the on-screen wheel only in the wheel scheme.
    float steer = key(KeyCode::D, KeyCode::RightArrow) - key(KeyCode::A, KeyCode::LeftArrow) + in.getAxis("Horizontal");
    // The wheel scheme shuts out the touch buttons even when no wheel is set; tilt steering also
    // shuts them out, since its value already came in through the axis.
    if (steeringWheelControl) {
        if (const CarSteeringWheel* wheel = steeringWheel.get()) steer += wheel->input;
    } else if (!useAccelerometer) {
        steer += touch(kRight) - touch(kLeft);
    }
    // The sources add up and may pass full lock: a key at 1 plus an axis at 0.5 makes 1.5, cut to
    // 1. Opposite inputs cancel.
    out.steer = mathf::clamp(steer, -1, 1);
    out.engineOn = engineRunning;
    return out;
}

void CarController::FixedUpdate() {
    const float dt = engine().time().deltaTime();
    CarDriveInput input = readInput();
    // Force over mass gives an acceleration, and only the part along the car's nose counts: 6000 N
    // straight ahead on 1200 kg is 5 m/s². A mass of zero or less skips the division.
    if (mass > 0) input.push = Vector3::dot(pendingForce_, transform().forward()) / mass;
    // Cleared whether used or not, so each push acts for one step only.
    pendingForce_ = {};
    lastInput = input;
    // Starts from the last step's readings, since the drive carries the motion on from them.
    CarDriveState state{forwardVelocity, speed, currentGear, engineRpm};
    if (Rigidbody* body = wheeledBody()) {
        stepOnWheels(*body, input);
        // On wheels the speed is read from the body, not computed here, so the readings follow
        // whatever the physics did to the car.
        KinematicCarDrive::readings(handling, Vector3::dot(body->velocity(), transform().forward()), input.engineOn,
                                    state);
    } else {
        drive().step(handling, input, dt, transform(), state);
    }
    forwardVelocity = state.forwardVelocity;
    speed = state.speed;
    currentGear = state.gear;
    engineRpm = state.engineRpm;
    // The dashboard may be unset or gone, so it is looked up again each step.
    if (CarDashboard* d = dashboard.get()) {
        d->RPM = engineRpm;
        d->KMH = speed;
        d->Gear = static_cast<float>(currentGear);
    }
    EngineSound::follow(GetComponent<AudioSource>(), engineRunning, engineRpm);
}

void CarController::OnCollisionEnter(Collision& collision) {
    const Vector3 rel{collision.relativeVelocity.x, collision.relativeVelocity.y, collision.relativeVelocity.z};
    // An injected event carries no relative velocity; the car's own speed stands in for it.
    const float impact = std::max(rel.magnitude(), std::fabs(forwardVelocity));
    // A collision from the physics world counts with at least one contact point; an injected one
    // (tests, scenarios) carries none and counts as touching.
    const bool touching = !collision.contacts.empty() || !collision.thisCollider;
    // With the default threshold of 0, any touching collision runs the bindings; a target that no
    // longer exists is only logged.
    if (touching && impact >= shakeThreshold) {
        runBindings(engine(), onCollision, [this](const ButtonBinding& b) {
            log().debug("CarController: collision target " + b.targetPath + " is gone");
        });
    }
    // Judged apart from the bindings: the sound needs no contact point, only enough impact and a
    // clip.
    if (impact >= crashSoundThreshold && crashSound) {
        AudioSource* src = crashSource.get();
        if (!src) src = gameObject().getComponent<AudioSource>();
        if (src) src->PlayOneShot(crashSound);
    }
    // The physics world answers a hit itself; only the kinematic drive needs the bounce.
    if ((!collision.collider || !collision.collider->isTrigger) && !wheeledBody()) {
        // Reverses the motion and keeps a share of it: 10 m/s with a bounce of 0.25 becomes -2.5
        // m/s. The clamp keeps a rebound from being faster than the hit.
        forwardVelocity = -forwardVelocity * mathf::clamp01(bounce);
        // The displayed speed is unsigned and in km/h, so -2.5 m/s reads 9.
        speed = std::fabs(forwardVelocity) * 3.6f;
    }
}

KICKSTAND_COMPONENT(CarController) {
    using C = CarController;
    // The handling numbers sit in a nested struct, so getter and setter pairs expose them under
    // flat names. The four driver inputs have empty setters: they can be read, but writes are
    // ignored. Writing the engineRunning field directly skips the immediate refresh of rpm,
    // dashboard and sound that the setEngineRunning operation performs.
    c.field("engineRunning", &C::engineRunning)
        .field("touchControls", &C::touchControls)
        .field("touchMode", &C::touchMode)
        .field("useAccelerometer", &C::useAccelerometer)
        .field("steeringWheelControl", &C::steeringWheelControl)
        .field("steeringWheel", &C::steeringWheel)
        .property<float>("maxSpeed", [](const C& x) { return x.handling.maxSpeed; }, [](C& x, float v) { x.handling.maxSpeed = v; })
        .property<float>("maxReverseSpeed", [](const C& x) { return x.handling.maxReverseSpeed; },
                         [](C& x, float v) { x.handling.maxReverseSpeed = v; })
        .property<float>("acceleration", [](const C& x) { return x.handling.acceleration; },
                         [](C& x, float v) { x.handling.acceleration = v; })
        .property<float>("brakeDeceleration", [](const C& x) { return x.handling.brakeDeceleration; },
                         [](C& x, float v) { x.handling.brakeDeceleration = v; })
        .property<float>("handbrakeDeceleration", [](const C& x) { return x.handling.handbrakeDeceleration; },
                         [](C& x, float v) { x.handling.handbrakeDeceleration = v; })
        .property<float>("rollingDrag", [](const C& x) { return x.handling.rollingDrag; },
                         [](C& x, float v) { x.handling.rollingDrag = v; })
        .property<float>("turnRate", [](const C& x) { return x.handling.turnRate; }, [](C& x, float v) { x.handling.turnRate = v; })
        .property<float>("idleRpm", [](const C& x) { return x.handling.idleRpm; }, [](C& x, float v) { x.handling.idleRpm = v; })
        .property<float>("redlineRpm", [](const C& x) { return x.handling.redlineRpm; },
                         [](C& x, float v) { x.handling.redlineRpm = v; })
        .property<float>("gearSpan", [](const C& x) { return x.handling.gearSpan; }, [](C& x, float v) { x.handling.gearSpan = v; })
        .property<int>("topGear", [](const C& x) { return x.handling.topGear; }, [](C& x, int v) { x.handling.topGear = v; })
        .field("mass", &C::mass)
        .field("wheelColliders", &C::wheelColliders)
        .field("motorTorque", &C::motorTorque)
        .field("brakeTorque", &C::brakeTorque)
        .field("handbrakeTorque", &C::handbrakeTorque)
        .field("rollingBrakeTorque", &C::rollingBrakeTorque)
        .field("maxSteerAngle", &C::maxSteerAngle)
        .field("speed", &C::speed)
        .field("currentGear", &C::currentGear)
        .field("engineRpm", &C::engineRpm)
        .field("forwardVelocity", &C::forwardVelocity)
        .property<float>("throttleInput", [](const C& x) { return x.lastInput.throttle; }, [](C&, float) {})
        .property<float>("brakeInput", [](const C& x) { return x.lastInput.brake; }, [](C&, float) {})
        .property<float>("steerInput", [](const C& x) { return x.lastInput.steer; }, [](C&, float) {})
        .property<bool>("handbrakeInput", [](const C& x) { return x.lastInput.handbrake; }, [](C&, bool) {})
        .field("dashboard", &C::dashboard)
        .field("onCollision", &C::onCollision)
        .field("shakeThreshold", &C::shakeThreshold)
        .field("crashSoundThreshold", &C::crashSoundThreshold)
        .field("crashSound", &C::crashSound)
        .field("crashSource", &C::crashSource)
        .field("bounce", &C::bounce)
        .op("setEngineRunning", &C::setEngineRunning)
        .op("setTouchMode", &C::setTouchMode)
        .op("Halt", &C::Halt);
}

}  // namespace engine
