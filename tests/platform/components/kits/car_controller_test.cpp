/*
 * Drives the car kit through keys, touch controls and an on-screen wheel and checks its motion,
 * gears, lamps, collisions and wheel forces. Two setups are used: a bare car that moves itself by
 * its handling numbers, and a car with a rigid body, where the controller sets torque, brakes and
 * steering on four wheel colliders. In both, a test sets the input, runs frames of 0.02 s and then
 * reads the controller and the scene. Throttle moves the car only after setEngineRunning(true), so
 * most tests start the engine first.
 */
#include "platform/components/kits/car_controller.h"

#include <gtest/gtest.h>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/car_light_controller.h"
#include "platform/components/kits/car_steering_wheel.h"
#include "platform/components/kits/car_touch_control.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"

#include <cmath>
#include "support/engine_fixture.h"
#include "support/test_components.h"

namespace {

class CarControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        eng.time().fixedDeltaTime = 0.02f;
        carObject = eng.createObject("Car");
        car = carObject->addComponent<engine::CarController>();
        // The place in this list gives a control its role: the tests index it with the
        // controller's own constants, such as kThrottle and kLeft. The order must therefore not
        // change.
        for (int i = 0; i < 5; ++i) touch.push_back(eng.createObject("Touch" + std::to_string(i))->addComponent<CarTouchControl>());
        frames(1);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.5 s gives 25 frames even if the division comes
    // out slightly under 25.
    void drive(float seconds) { frames(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }

    engine::GameObject* carObject = nullptr;
    engine::CarController* car = nullptr;
    std::vector<CarTouchControl*> touch;
};

TEST_F(CarControllerTest, ThrottleNeedsTheEngine) {
    // The key stays down through the first two drives, so the engine switch is the one thing that
    // differs between them.
    eng.input().press(engine::KeyCode::W);
    drive(1);
    EXPECT_FLOAT_EQ(car->speed, 0);
    EXPECT_FLOAT_EQ(car->engineRpm, 0);

    car->setEngineRunning(true);
    // The switch sets the idle speed at once, before a frame has run.
    EXPECT_FLOAT_EQ(car->engineRpm, car->handling.idleRpm);
    drive(2);
    EXPECT_NEAR(car->forwardVelocity, 12, 0.2f);  // 6 m/s² for 2 s
    EXPECT_NEAR(car->speed, car->forwardVelocity * 3.6f, 1e-3f);
    EXPECT_EQ(car->currentGear, 2);
    // From rest at 6 m/s² the car covers half of 6 times 2 squared, about 12 m, so 10 leaves room
    // for the step size.
    EXPECT_GT(carObject->transform().position().z, 10);

    eng.input().release(engine::KeyCode::W);
    car->setEngineRunning(false);
    EXPECT_FLOAT_EQ(car->engineRpm, 0);
    // 20 s is ample time for about 12 m/s to roll out, and the speed must end at exactly zero, not
    // creep on.
    drive(20);
    EXPECT_FLOAT_EQ(car->speed, 0) << "a car without its engine rolls out";
}

TEST_F(CarControllerTest, BrakeHeldAtAStandstillReversesAndHandbrakeStops) {
    car->setEngineRunning(true);
    // The car is at rest, so the brake key acts as reverse from the start.
    eng.input().press(engine::KeyCode::S);
    drive(1);
    EXPECT_LT(car->forwardVelocity, 0);
    EXPECT_EQ(car->currentGear, -1);
    drive(10);
    // After ten more seconds the speed sits on the reverse limit; the minus sign is the direction.
    EXPECT_FLOAT_EQ(car->forwardVelocity, -car->handling.maxReverseSpeed);
    eng.input().release(engine::KeyCode::S);
    // The car is still rolling backwards when the handbrake goes on, so this shows that it stops
    // reverse motion too.
    eng.input().press(engine::KeyCode::Space);
    drive(1);
    EXPECT_FLOAT_EQ(car->forwardVelocity, 0);
    EXPECT_TRUE(car->lastInput.handbrake);
}

TEST_F(CarControllerTest, TouchControlsCountOnlyInTouchMode) {
    car->setEngineRunning(true);
    car->setTouchControls(touch);
    // Pressed while touch mode is off. The presses are held, so they take effect later without a
    // new touch, as soon as the mode is switched on.
    touch[engine::CarController::kThrottle]->OnPress();
    touch[engine::CarController::kLeft]->OnPress();
    drive(0.5f);
    EXPECT_FLOAT_EQ(car->speed, 0);
    car->setTouchMode(true);
    drive(2);
    EXPECT_GT(car->speed, 0);
    EXPECT_FLOAT_EQ(car->lastInput.steer, -1);
    EXPECT_LT(carObject->transform().eulerAngles().y, 359) << "turned left";
    // The heading is read in the range 0 to 360, so a left turn from 0 wraps to just below 360.
    // Together the two bounds mean more than 1 and less than 180 degrees to the left.
    EXPECT_GT(carObject->transform().eulerAngles().y, 180);

    // In the tilt scheme the buttons do not steer; the device axis does.
    car->useAccelerometer = true;
    // The left button is still held, so 0.5 instead of -1 proves that the buttons no longer steer.
    eng.input().setAxis("Horizontal", 0.5f);
    drive(0.1f);
    EXPECT_FLOAT_EQ(car->lastInput.steer, 0.5f);
    // In the wheel scheme the on-screen wheel steers.
    auto* wheel = eng.createObject("Wheel")->addComponent<CarSteeringWheel>();
    car->steeringWheel = wheel;
    car->steeringWheelControl = true;
    car->useAccelerometer = false;
    // The axis goes back to zero so that the 0.75 below can come from the wheel alone.
    eng.input().setAxis("Horizontal", 0);
    wheel->Turn(0.75f);
    drive(0.1f);
    EXPECT_FLOAT_EQ(car->lastInput.steer, 0.75f);

    touch[engine::CarController::kThrottle]->gameObject().setActive(false);
    EXPECT_FALSE(touch[engine::CarController::kThrottle]->pressed) << "a hidden control lets go";
}

TEST_F(CarControllerTest, CollisionsCallTheBindingsAndHardOnesPlayTheCrash) {
    // The binding calls PingText on the recorder with the text "hit", which the recorder writes to
    // the journal under its label "shake". The crash sound has its own limit of 5, apart from the
    // binding.
    load(R"({"clips": {"crash": {"length": 1}},
             "objects": [
               {"name": "Listener", "components": [{"class": "TestRecorder", "label": "shake"}]},
               {"name": "Wall", "components": [{"class": "Collider"}]},
               {"name": "Van", "components": [{"class": "Collider"}, {"class": "AudioSource"},
                  {"class": "CarController", "crashSound": "crash", "crashSoundThreshold": 5,
                   "onCollision": [{"target": "/Listener:TestRecorder", "call": "PingText", "arg": "hit"}]}]}]})");
    frames(1);
    auto* van = obj("Van").getComponent<engine::CarController>();
    auto* source = obj("Van").getComponent<engine::AudioSource>();
    // 2 is below the sound's limit of 5: the binding still runs, but no sound is played.
    van->forwardVelocity = 2;
    eng.sendCollision(obj("Van"), obj("Wall"), 0);
    EXPECT_EQ(testsupport::journal().count("shake.PingText:hit"), 1);
    EXPECT_EQ(source->oneShotCount(), 0);
    // The speed of 2 comes back reversed at a quarter of its size.
    EXPECT_FLOAT_EQ(van->forwardVelocity, -0.5f) << "a solid hit bounces the car back";
    // The bounce changed the speed, so it is set again; 8 is above the limit, and the sound plays
    // as well as the binding.
    van->forwardVelocity = 8;
    eng.sendCollision(obj("Van"), obj("Wall"), 0);
    EXPECT_EQ(testsupport::journal().count("shake.PingText:hit"), 2);
    EXPECT_EQ(source->lastOneShot(), "crash");
}

TEST_F(CarControllerTest, IndicatorsBlinkAndToggle) {
    auto* lights = carObject->addComponent<CarLightController>();
    engine::GameObject* left = eng.createObject("LeftLamp");
    engine::GameObject* right = eng.createObject("RightLamp");
    engine::GameObject* brake = eng.createObject("BrakeLamp");
    engine::GameObject* reverse = eng.createObject("ReverseLamp");
    lights->leftIndicatorLights = {left};
    lights->rightIndicatorLights = {right};
    lights->brakeLightObjects = {brake};
    lights->reverseLightObjects = {reverse};
    // The lamps are created active, and this frame has to switch them off before blinking is
    // tested.
    frames(1);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(brake->activeSelf());

    // A lamp lights as soon as it is switched on, without waiting for a frame. It is then dark
    // after 0.5 s and lit again after 1 s.
    lights->leftIndicatorOn();
    EXPECT_TRUE(left->activeSelf());
    drive(0.5f);
    EXPECT_FALSE(left->activeSelf());
    drive(0.5f);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());

    // Choosing the other side ends the first one, so the left lamp goes dark at once.
    lights->rightIndicatorOn();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    lights->bothIndicators();
    EXPECT_TRUE(left->activeSelf() && right->activeSelf());
    // The same call switches the hazard lights off again, and both lamps must be dark well after
    // it.
    lights->bothIndicators();
    drive(1.2f);
    EXPECT_FALSE(left->activeSelf() || right->activeSelf()) << "pressed twice, the hazard lights go off";

    car->setEngineRunning(true);
    eng.input().press(engine::KeyCode::W);
    drive(1);
    eng.input().release(engine::KeyCode::W);
    eng.input().press(engine::KeyCode::S);
    // After one second of throttle the car rolls forward at about 6 m/s, so 0.1 s of braking
    // leaves it still moving forward: the key means brake, not reverse.
    drive(0.1f);
    EXPECT_TRUE(brake->activeSelf());
    EXPECT_FALSE(reverse->activeSelf());
    // Three more seconds take the car through a standstill into reverse. The key is the same, but
    // the lamps change over with the direction of travel.
    drive(3);
    EXPECT_TRUE(reverse->activeSelf());
    EXPECT_FALSE(brake->activeSelf());
}

}  // namespace

namespace {

// A car with a rigid body on four wheel colliders, standing on a ground box.
const char* kWheeledCar = R"({"physics": {"fixedDeltaTime": 0.02},
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [40, 1, 400]}]},
    {"name": "Car", "position": [0, 0.3, 0], "components": [
       {"class": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.4, 0]},
       {"class": "BoxCollider", "size": [1.8, 1, 4.4], "center": [0, 0.9, 0]},
       {"class": "CarController", "motorTorque": 1600,
        "wheelColliders": ["/Car/FL", "/Car/FR", "/Car/RL", "/Car/RR"]}],
     "children": [
       {"name": "FL", "position": [-0.8, 0.5, 1.4], "components": [{"class": "WheelCollider", "suspensionDistance": 0.25}]},
       {"name": "FR", "position": [0.8, 0.5, 1.4], "components": [{"class": "WheelCollider", "suspensionDistance": 0.25}]},
       {"name": "RL", "position": [-0.8, 0.5, -1.3], "components": [{"class": "WheelCollider", "suspensionDistance": 0.25}]},
       {"name": "RR", "position": [0.8, 0.5, -1.3], "components": [{"class": "WheelCollider", "suspensionDistance": 0.25}]}]}]})";

// A car standing on real wheel colliders, for the checks of what the controller hands on to the
// physics.
class WheeledCarTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        eng.time().fixedDeltaTime = 0.02f;
        load(kWheeledCar);
        car = obj("Car").getComponent<engine::CarController>();
        // 50 steps are one second; without them the car would still be dropping onto its springs
        // when a test begins.
        frames(50, 0.02f);  // settle on the springs
    }
    engine::WheelCollider& wheel(const char* name) { return *obj(std::string("Car/") + name).getComponent<engine::WheelCollider>(); }
    engine::CarController* car = nullptr;
};

TEST_F(WheeledCarTest, DrivesOnItsWheelsOnlyWithTheEngineRunning) {
    eng.input().press(engine::KeyCode::W);
    frames(50, 0.02f);
    // The body may still creep a little on its springs, hence the tolerance, but the torque below
    // must be exactly zero.
    EXPECT_NEAR(car->speed, 0, 0.2f);
    EXPECT_FLOAT_EQ(wheel("RL").motorTorque, 0);

    car->setEngineRunning(true);
    frames(100, 0.02f);
    // The scene's motor torque of 1600 is split between the two rear wheels, 800 each.
    EXPECT_FLOAT_EQ(wheel("RL").motorTorque, 800);
    EXPECT_FLOAT_EQ(wheel("FL").motorTorque, 0) << "rear-wheel drive";
    EXPECT_GT(car->forwardVelocity, 1);
    EXPECT_GT(obj("Car").transform().position().z, 1);
    EXPECT_GE(car->currentGear, 1);
    EXPECT_GT(car->engineRpm, car->handling.idleRpm);

    eng.input().release(engine::KeyCode::W);
    eng.input().press(engine::KeyCode::D);
    eng.input().press(engine::KeyCode::Space);
    // The engine is still running, but the throttle is released, so these two frames show steering
    // and braking without drive.
    frames(2, 0.02f);
    EXPECT_FLOAT_EQ(wheel("FR").steerAngle, car->maxSteerAngle);
    EXPECT_FLOAT_EQ(wheel("RR").steerAngle, 0);
    // The handbrake adds to the rolling brake on the rear wheels; the front ones keep the rolling
    // brake alone.
    EXPECT_FLOAT_EQ(wheel("RR").brakeTorque, car->handbrakeTorque + car->rollingBrakeTorque);
    EXPECT_FLOAT_EQ(wheel("FR").brakeTorque, car->rollingBrakeTorque);
}

TEST_F(WheeledCarTest, PushesGoToTheRigidBody) {
    car->addForce({0, 0, 12000});
    frames(1, 0.02f);
    // A force of 12000 on 1200 kg gives 10 m/s², or about 0.2 m/s after one step of 0.02 s, twice
    // the bound.
    EXPECT_GT(obj("Car").getComponent<engine::Rigidbody>()->velocity().z, 0.1f);
    car->addForce({NAN, 0, 0});  // ignored
    frames(1, 0.02f);
    // A single NaN in the body's velocity would spread to its position on the next step, so a
    // finite position shows that the push was dropped.
    EXPECT_TRUE(std::isfinite(obj("Car").transform().position().x));
}

}  // namespace
