/*
 * Puts a reset service, a push zone, a stop zone and a stunt zone to work on a bike with a real
 * rigid body. The tests check the velocity, spin, constraints and kinematic state left on that
 * body. SetUp adds the body and steps one frame, so a test can send triggers at once.
 */
#include <gtest/gtest.h>

#include "objectives/car_reset.h"
#include "objectives/dreskel.h"
#include "objectives/stop_bike.h"
#include "objectives/vertical_stunt.h"
#include "objective_world.h"
#include "platform/components/physics/rigidbody.h"

namespace {

using engine::Vector3;

// The objective components acting on a bike with a real rigid body (no gravity, nothing to hit).
class BikeBodyTest : public testsupport::ObjectiveWorld {
protected:
    void SetUp() override {
        eng.time().fixedDeltaTime = 0.02f;
        body = bike->addComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 100;
        frames(1);
    }
    engine::Rigidbody* body = nullptr;
};

TEST_F(BikeBodyTest, AResetStopsTheBodyButLeavesItSpinning) {
    engine::GameObject* spawnPoint = eng.createObject("Spawn");
    spawnPoint->transform().setPosition({0, 0, -5});
    controller->instPoint = spawnPoint;
    auto* service = eng.createObject("ResetService")->addComponent<carReset>();
    // The service finds its bike through a lookup that repeats over time, so car is checked only
    // after more than a second.
    run(1.2f);
    ASSERT_EQ(service->car.get(), bike);
    body->setVelocity({0, 0, 20});
    body->setAngularVelocity({3, 0, 0});
    frames(1);
    service->ResetCar();
    EXPECT_EQ(body->velocity(), (Vector3{0, 0, 0}));
    EXPECT_NEAR(body->angularVelocity().x, 3, 0.2);
    frames(2);
    EXPECT_LT(Vector3::distance(bike->transform().position(), {0, 0, -5}), 0.01f);
}

TEST_F(BikeBodyTest, APushZonePushesAlongTheBikesForwardWhileItStays) {
    bike->transform().setEulerAngles({0, 90, 0});  // facing +x
    auto* push = volume<Dreskel>("Push");
    push->speed = 1000;
    run(1.1f);
    ASSERT_EQ(push->Car.get(), bike);
    for (int i = 0; i < 10; ++i) {
        // A frame of 0.02 s equals the fixed step from SetUp, so each pass pairs one trigger
        // message with one physics step.
        eng.sendTrigger(*bike, push->gameObject(), 1);
        frames(1, 0.02f);
    }
    // 1000 N on 100 kg for 10 steps of 0.02 s: 2 m/s along +x.
    EXPECT_NEAR(body->velocity().x, 2, 0.05);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3);
}

TEST_F(BikeBodyTest, AStopZoneMakesTheBodyKinematicAndAVerticalStuntFreesIt) {
    auto* stop = volume<StopBike>("Stop");
    // Freezing the axis first gives the stunt zone something to undo; otherwise the check could
    // pass on a flag that was never set.
    body->freezeRotationX = true;
    auto* stunt = volume<VerticalStunt>("Stunt");
    frames(1);
    enter(*bike, stunt->gameObject());
    EXPECT_FALSE(body->freezeRotationX);
    enter(*bike, stop->gameObject());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(body->inWorld());
}

}  // namespace
