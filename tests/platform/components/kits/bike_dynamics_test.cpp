/*
 * Rides a bike on simulated physics with scripted input and checks its speed, lean, flight,
 * landing and recovery from a fall. A test first calls load(), which reads a scene, fills the
 * shared pointers and lets the bike settle. After that, ride() hands an input to the controller
 * and steps the engine for the same time, and the checks read the rigid body, the dynamics and the
 * controller side by side. The order matters, because the pointers are null until load() has run.
 */
#include "platform/components/kits/bike_dynamics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/game_controller_script.h"
#include "objectives/car_reset.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/kits/bike_rider.h"
#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/engine/engine.h"
#include "support/result_assert.h"

namespace {

using engine::Vector3;

/// A bike from the level templates' numbers on a long flat ground (bike_ramp.json adds a kicker at
/// z = 60), ridden by scripted input in fixed steps.
class BikeDynamicsTest : public ::testing::Test {
protected:
    engine::Engine e;
    // These four stay null until load() finds them in the scene; the fixture does not delete them.
    engine::GameObject* bike = nullptr;
    BikeController* controller = nullptr;
    BikeDynamics* dynamics = nullptr;
    engine::Rigidbody* body = nullptr;

    void load(const char* file) {
        ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(std::string(KICKSTAND_TEST_DIR) + "/fixtures/physics/" + file, 1)));
        bike = e.find("Bike");
        controller = bike->getComponent<BikeController>();
        dynamics = bike->getComponent<BikeDynamics>();
        body = bike->getComponent<engine::Rigidbody>();
        // 75 steps of 0.02 s are 1.5 s. Without the wait, the first readings would include the
        // bounce of the suspension.
        steps(75);  // settle on the suspension
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) e.frame(0.02f);
    }
    // The controller gets the input for the given seconds and the engine then runs just as long,
    // so one ride ends before the next begins. The division is rounded, not cut off: 0.02 s must
    // give one step even if the quotient comes out slightly under 1.
    void ride(float throttle, float brake, float steer, float seconds, float lean = 0) {
        BikeDriveInput in;
        in.throttle = throttle;
        in.brake = brake;
        in.steer = steer;
        in.lean = lean;
        controller->ride(in, seconds);
        steps(static_cast<int>(std::lround(seconds / 0.02f)));
    }
    bool onBothWheels() const {
        return dynamics->frontWheel->isGrounded() && dynamics->rearWheel->isGrounded();
    }
};

TEST_F(BikeDynamicsTest, StandsOnItsWheelsAndRidesOnPhysics) {
    load("bike_flat.json");
    EXPECT_TRUE(controller->hasPhysics());
    EXPECT_TRUE(onBothWheels());
    EXPECT_LT(std::fabs(dynamics->lean()), 1.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_EQ(controller->currentGear, 0);
}

TEST_F(BikeDynamicsTest, AcceleratesToItsTopSpeedAndStopsUnderTheBrake) {
    load("bike_flat.json");
    dynamics->topSpeed = 15;
    ride(1, 0, 0, 12);
    // The projection on the forward direction gives a signed speed in m/s; the controller's speed
    // is in km/h, so 15 m/s must read as about 54.
    const float v = Vector3::dot(body->velocity(), bike->transform().forward());
    EXPECT_NEAR(v, 15, 1.5f);
    EXPECT_NEAR(controller->speed, v * 3.6f, 0.5f) << "the HUD reads the real motion";
    EXPECT_GE(controller->currentGear, 2);
    EXPECT_GT(controller->engineRpm, dynamics->idleRpm);
    EXPECT_NEAR(bike->transform().position().x, 0, 0.3f) << "straight on";
    // Losing about 15 m/s in 2.5 s takes a mean braking of roughly 6 m/s², enough to show whether
    // the bike tips over its front wheel.
    ride(0, 1, 0, 2.5f);
    EXPECT_LT(body->velocity().magnitude(), 1.0f);
    EXPECT_TRUE(onBothWheels()) << "no stoppie, no fall";
    ride(0, 1, 0, 3);  // held at a standstill, the brake backs the bike up
    // The sign is needed here, since a magnitude could not tell backing up from rolling forward.
    const float back = Vector3::dot(body->velocity(), bike->transform().forward());
    EXPECT_LT(back, -1);
    EXPECT_GE(back, -dynamics->maxReverseSpeed - 0.2f);
    EXPECT_EQ(controller->currentGear, 0);
}

TEST_F(BikeDynamicsTest, LeansIntoACurveAndStandsUpAfter) {
    load("bike_flat.json");
    ride(1, 0, 0, 3);
    ride(0.6f, 0, 0.6f, 1.5f);
    EXPECT_GT(std::fabs(dynamics->lean()), 10) << "a bike in a curve leans";
    EXPECT_GT(bike->transform().position().x, 1) << "steering right goes right";
    ride(0.6f, 0, 0, 3);
    EXPECT_LT(std::fabs(dynamics->lean()), 3);
    // A crash clears isActive, so this also shows that the bike did not fall in the curve.
    EXPECT_TRUE(controller->isActive);
}

TEST_F(BikeDynamicsTest, JumpsARampAndLandsOnItsWheels) {
    load("bike_ramp.json");
    bool flew = false;
    // Six seconds are ridden one step at a time so that the flight can be seen while it lasts. The
    // flag keeps its value once set, because the bike is down again by the end. The height of 1.5
    // m keeps a short hop of the wheels from counting as a jump.
    for (int i = 0; i < 6 * 50; ++i) {
        ride(1, 0, 0, 0.02f);
        flew = flew || (!dynamics->grounded() && bike->transform().position().y > 1.5f);
    }
    EXPECT_TRUE(flew);
    ride(0.3f, 0, 0, 2);
    // The kicker stands at z = 60, so this point is 30 m beyond it.
    EXPECT_GT(bike->transform().position().z, 90);
    EXPECT_TRUE(onBothWheels());
    EXPECT_LT(std::fabs(dynamics->lean()), 5);
    EXPECT_TRUE(controller->isActive) << "no crash on landing";
    EXPECT_FALSE(bike->getComponentInChildren<BikeRider>()->crashed);
}

TEST_F(BikeDynamicsTest, LeaningBackInTheAirFlipsTheBike) {
    load("bike_ramp.json");
    // Full throttle until the wheels leave the ground, for at most 400 steps or 8 s. The assertion
    // below stops the test if the bike did not take off.
    for (int i = 0; i < 400 && dynamics->grounded(); ++i) ride(1, 0, 0, 0.02f);
    ASSERT_FALSE(dynamics->grounded());
    float turned = 0;
    Vector3 lastFwd = bike->transform().forward();
    for (int i = 0; i < 60 && !dynamics->grounded(); ++i) {
        ride(0, 0, 0, 0.02f, -1);
        const Vector3 fwd = bike->transform().forward();
        // The turn is summed step by step. A single angle between the first and last direction
        // would be near zero after a full flip.
        turned += Vector3::angle(lastFwd, fwd);
        lastFwd = fwd;
    }
    EXPECT_GT(turned, 90) << "the rider's lean pitches the bike round in the air";
}

TEST_F(BikeDynamicsTest, AFallIsACrashThatTheResetAnswers) {
    load("bike_flat.json");
    engine::GameObject* level = e.createObject("GameController");
    level->tag = "GameController";
    auto* gc = level->addComponent<GameControllerScript>();
    // With a limit of 3, the first crash leads to a reset and not to the end of the game.
    gc->crashesThreshold = 3;
    engine::GameObject* spawn = e.createObject("Spawn");
    spawn->transform().setPosition({0, 0.05f, 0});
    gc->instPoint = spawn;
    gc->playerRef = bike;
    engine::GameObject* resetObj = e.createObject("ResetService");
    resetObj->tag = "carReset";
    auto* reset = resetObj->addComponent<carReset>();
    reset->car = bike;
    reset->closestTransform = spawn;
    auto* rider = bike->getComponentInChildren<BikeRider>();
    ride(1, 0, 0, 2);
    // Knocked over: the bike lies on its side and the rider's body meets the ground.
    bike->transform().setRotation(engine::Quaternion::euler(0, 0, 85));
    bool crashed = false;
    // The fall needs time to become a contact, so it is polled for up to 100 steps, or 2 s.
    for (int i = 0; i < 100 && !crashed; ++i) {
        steps(1);
        crashed = rider->crashed;
    }
    ASSERT_TRUE(crashed);
    EXPECT_FALSE(controller->isActive);
    // The crash time in steps, plus five spare steps for the reset to take effect.
    steps(static_cast<int>(rider->crashDuration / 0.02f) + 5);
    EXPECT_FALSE(rider->crashed);
    EXPECT_TRUE(controller->isActive);
    EXPECT_EQ(BikeRider::crashCount, 1);
    EXPECT_LT(Vector3::distance(bike->transform().position(), {0, 0.05f, 0}), 0.3f) << "back at the respawn point";
    // One more second lets the bike settle from the respawn height before its wheels and lean are
    // checked.
    steps(50);
    EXPECT_TRUE(onBothWheels());
    EXPECT_LT(std::fabs(dynamics->lean()), 2);
    EXPECT_LT(body->velocity().magnitude(), 0.1f);
}

}  // namespace
