/*
 * Drives a bike that has a BikeController but no rigid body, and checks its speed, gears, turning
 * and reverse. Each test sets axes or keys on the engine's input, runs frames of 1/60 s through
 * ride() and reads the controller and the bike's position or heading.
 */
#include "platform/components/kits/kinematic_bike_drive.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"

namespace {

class BikeDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        bikeObj = e.createObject("Bike");
        bike = bikeObj->addComponent<BikeController>();
        // One frame runs before a test, so the new bike has been through an update when input
        // arrives.
        e.frame(1 / 60.0f);
    }
    void ride(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) e.frame(1 / 60.0f);
    }
    engine::Engine e;
    engine::GameObject* bikeObj = nullptr;
    BikeController* bike = nullptr;
};

TEST_F(BikeDriveTest, ThrottleGainsSpeedGearsAndRevs) {
    e.input().setAxis("Vertical", 1);
    ride(0.5f);
    const float early = bike->speed;
    EXPECT_GT(early, 1);
    // Half a second of throttle stays in first gear, so the later check for a higher gear shows a
    // real shift.
    EXPECT_EQ(bike->currentGear, 1);
    ride(4);
    EXPECT_GT(bike->speed, early);
    EXPECT_GT(bike->currentGear, 1);
    EXPECT_GT(bike->engineRpm, 1000);
    EXPECT_GT(bikeObj->transform().position().z, 10);
    EXPECT_EQ(BikeController::sharedRoadSpeed, bike->speed);
    // The static copies must equal the bike's own readings exactly, for code that reads them
    // without a bike at hand.
    EXPECT_EQ(BikeController::sharedEngineRpm, bike->engineRpm);
}

TEST_F(BikeDriveTest, BrakeStopsThenReverses) {
    e.input().setAxis("Vertical", 1);
    ride(2);
    e.input().setAxis("Vertical", -1);
    // The same held axis first brakes and then, once the bike has stopped, backs it up. Gear 0
    // covers both.
    ride(2);
    EXPECT_EQ(bike->currentGear, 0);
    ride(3);
    EXPECT_LT(bike->forwardVelocity, 0);
    // The speed is shown without a sign, while forwardVelocity carries the direction.
    EXPECT_GT(bike->speed, 1);  // shown as reverse by the HUD
}

TEST_F(BikeDriveTest, KeysDriveLikeTheAxes) {
    e.input().press(engine::KeyCode::W);
    ride(1);
    EXPECT_GT(bike->speed, 1);
    e.input().release(engine::KeyCode::W);
    e.input().press(engine::KeyCode::D);
    // The bike is still rolling after the throttle is released, which the turn needs, as a
    // standing bike keeps its heading.
    const float headingBefore = bikeObj->transform().eulerAngles().y;
    ride(0.5f);
    EXPECT_GT(bikeObj->transform().eulerAngles().y, headingBefore);
}

TEST_F(BikeDriveTest, AStandingBikeDoesNotTurn) {
    e.input().setAxis("Horizontal", 1);
    ride(1);
    EXPECT_NEAR(bikeObj->transform().eulerAngles().y, 0, 1e-4);
}

TEST_F(BikeDriveTest, AnInactiveBikeIgnoresInputAndKeepsItsReadings) {
    bike->isActive = false;
    // A value set by hand, which an update of the readings would overwrite.
    bike->speed = 30;
    e.input().setAxis("Vertical", 1);
    ride(1);
    EXPECT_EQ(bike->speed, 30);
    EXPECT_EQ(bikeObj->transform().position(), engine::Vector3::zero());
}

TEST_F(BikeDriveTest, RollsToAStopWithoutInput) {
    e.input().setAxis("Vertical", 1);
    ride(2);
    e.input().setAxis("Vertical", 0);
    ride(10);
    // Coasting has to end at exactly zero, not at a small leftover speed.
    EXPECT_EQ(bike->speed, 0);
    EXPECT_EQ(bike->currentGear, 0);
}

}  // namespace
