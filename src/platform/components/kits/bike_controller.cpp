/*
 * Each active frame copies the public readings into a BikeDriveState, lets the drive advance it
 * from the input, and copies the result back, since drives keep no state of their own. The
 * readings then go to the shared HUD values and set the engine sound's pitch. A scripted ride
 * takes one of two routes: on a physics bike BikeDynamics draws it step by step through
 * takeRideStep(), otherwise readInput() substitutes it until its seconds run out.
 */
#include "platform/components/kits/bike_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/components/audio/audio_source.h"
#include "platform/components/audio/engine_sound.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/bike_dynamics.h"
#include "platform/components/kits/kinematic_bike_drive.h"
#include "platform/components/kits/physics_bike_drive.h"

float BikeController::sharedEngineRpm = 0;
float BikeController::sharedRoadSpeed = 0;

namespace {
std::shared_ptr<const BikeDrive> defaultDrive() {
    static const auto drive = std::make_shared<const KinematicBikeDrive>();
    return drive;
}
}  // namespace

// Null brings back the shared kinematic drive, so drive() has one to return in every case.
void BikeController::setDrive(std::shared_ptr<const BikeDrive> drive) { drive_ = drive ? std::move(drive) : defaultDrive(); }

const BikeDrive& BikeController::drive() const { return drive_ ? *drive_ : *defaultDrive(); }

void BikeController::Halt() {
    forwardVelocity = 0;
    speed = 0;
    currentGear = 0;
    if (BikeDynamics* d = GetComponent<BikeDynamics>()) d->halt();
}

bool BikeController::hasPhysics() const { return GetComponent<BikeDynamics>() != nullptr; }

void BikeController::ride(const BikeDriveInput& input, float seconds) {
    rideInput_ = input;
    const float step = engine().time().fixedDeltaTime;
    // At most one of the two counters is set, so a ride is not consumed twice. With a fixed step
    // of 0.02 s, a 0.5 s ride becomes 25 steps; rounding to nearest keeps float error from losing
    // one.
    rideSteps_ = hasPhysics() && step > 0 ? static_cast<int>(std::lround(seconds / step)) : 0;
    rideSeconds_ = hasPhysics() ? 0 : std::max(0.0f, seconds);
}

// When no ride runs, `input` is left untouched, so the caller's own values stay in force.
bool BikeController::takeRideStep(BikeDriveInput& input) {
    if (rideSteps_ <= 0) return false;
    --rideSteps_;
    input = rideInput_;
    return true;
}

void BikeController::Start() {
    // A drive set before Start is kept, even on a physics bike.
    if (!drive_ && hasPhysics()) {
        static const auto physics = std::make_shared<const PhysicsBikeDrive>();
        drive_ = physics;
    }
    // A step of zero seconds on a scratch state asks the drive for its idle engine speed; the
    // other results are dropped.
    BikeDriveState idle;
    drive().step({}, 0, transform(), idle);
    engineRpm = idle.engineRpm;
}

BikeDriveInput BikeController::readInput() const {
    using engine::KeyCode;
    const engine::Input& in = engine().input();
    BikeDriveInput out;
    const float vertical = in.getAxis("Vertical");
    const float horizontal = in.getAxis("Horizontal");
    const bool up = in.getKey(KeyCode::W) || in.getKey(KeyCode::UpArrow);
    const bool down = in.getKey(KeyCode::S) || in.getKey(KeyCode::DownArrow);
    const bool left = in.getKey(KeyCode::A) || in.getKey(KeyCode::LeftArrow);
    const bool right = in.getKey(KeyCode::D) || in.getKey(KeyCode::RightArrow);
    // The larger of key and axis wins, so using both at once stays within 0..1 for axis values in
    // that range.
    out.throttle = std::max(up ? 1.0f : 0.0f, std::max(0.0f, vertical));
    out.brake = std::max(down ? 1.0f : 0.0f, std::max(0.0f, -vertical));
    // Steering adds up instead: left and right keys held together cancel, and the clamp limits a
    // key pressed on top of a tilted axis.
    out.steer = engine::mathf::clamp(horizontal + (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), -1, 1);
    const float lean = in.getAxis("Lean") + (in.getKey(KeyCode::Space) ? 1.0f : 0.0f) -
                       (in.getKey(KeyCode::LeftShift) ? 1.0f : 0.0f);
    out.lean = engine::mathf::clamp(lean, -1, 1);
    if (rideSeconds_ > 0) out = rideInput_;
    return out;
}

void BikeController::Update() {
    // While inactive the bike belongs to whoever switched it off (a crash, a flip tween, a test), so
    // the drive leaves it and its readings alone.
    if (!isActive) return;
    const float dt = engine().time().deltaTime();
    BikeDriveState state{forwardVelocity, speed, currentGear, engineRpm};
    // Counted down before readInput(), so the frame that brings it to 0 already reads the player's
    // input.
    if (rideSeconds_ > 0) rideSeconds_ = std::max(0.0f, rideSeconds_ - dt);
    drive().step(readInput(), dt, transform(), state);
    forwardVelocity = state.forwardVelocity;
    speed = state.speed;
    currentGear = state.gear;
    engineRpm = state.engineRpm;
    // Inactive bikes returned earlier, so they do not overwrite the shared values of the one being
    // ridden.
    sharedEngineRpm = engineRpm;
    sharedRoadSpeed = speed;
    engine::EngineSound::follow(GetComponent<engine::AudioSource>(), true, engineRpm);
}

// The shared readings are static and outlive any single bike, hence their reset at launch.
KICKSTAND_COMPONENT(BikeController) {
    c.field("controlMode", &BikeController::controlMode)
        .field("isActive", &BikeController::isActive)
        .field("speed", &BikeController::speed)
        .field("currentGear", &BikeController::currentGear)
        .field("engineRpm", &BikeController::engineRpm)
        .field("forwardVelocity", &BikeController::forwardVelocity)
        .staticField("sharedEngineRpm", &BikeController::sharedEngineRpm)
        .staticField("sharedRoadSpeed", &BikeController::sharedRoadSpeed)
        .atLaunch([] {
            BikeController::sharedEngineRpm = 0;
            BikeController::sharedRoadSpeed = 0;
        })
        .op("Halt", &BikeController::Halt);
}
