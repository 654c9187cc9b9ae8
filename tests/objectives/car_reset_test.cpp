/*
 * Checks three components that deal with a crashed or tilted bike: one returns it to a single
 * respawn point, one picks the nearest of several points, and one adds up the time spent tilted.
 * None of them has its bike at once; they look it up as level time passes, so the tests run the
 * clock first and then place the bike. The respawn tests share a fixture that withholds the bike,
 * so that the waiting itself can be checked.
 */
#include "objectives/car_reset.h"

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "objectives/car_reset1.h"
#include "objectives/truckflip.h"
#include "objective_world.h"

namespace {

using engine::Vector3;

class CarResetTest : public testsupport::ObjectiveWorld {
protected:
    void SetUp() override {
        spawnPoint = eng.createObject("Spawn");
        spawnPoint->transform().setPosition({1, 2, 3});
        spawnPoint->transform().setEulerAngles({0, 90, 0});
        controller->instPoint = spawnPoint;
        // Cleared before the service is created, so its first lookups find nothing and a test
        // decides when the bike appears.
        controller->playerRef = nullptr;  // no bike yet
        service = eng.createObject("ResetService")->addComponent<carReset>();
        frames(1);
    }
    engine::GameObject* spawnPoint = nullptr;
    carReset* service = nullptr;

    // Binds a recorder's Ping to the service's reset event. The returned reference lets a test
    // attach a hook that runs while ResetCar is still in progress.
    TestRecorder& spawnListener() {
        TestRecorder& r = spawn("Listener");
        engine::ButtonBinding b;
        b.target = &r.gameObject();
        b.className = "TestRecorder";
        b.call = "Ping";
        b.targetPath = "/Listener";
        service->CarResetEvent.push_back(b);
        return r;
    }
};

TEST_F(CarResetTest, FindsTheBikeOnceTheLevelHasOne) {
    EXPECT_EQ(service->closestTransform.get(), spawnPoint);
    // Without a bike the lookup stays scheduled for the whole 2.5 s. Once playerRef is set, the
    // next try fills car and ends the repetition, which the two IsInvoking checks show.
    run(2.5f);
    EXPECT_FALSE(service->car);
    EXPECT_TRUE(service->IsInvoking("findPlayer"));
    controller->playerRef = bike;
    run(1.1f);
    EXPECT_EQ(service->car.get(), bike);
    EXPECT_FALSE(service->IsInvoking("findPlayer"));
}

TEST_F(CarResetTest, PutsTheBikeAtTheRespawnPointAfterRaisingTheEvent) {
    controller->playerRef = bike;
    run(1.1f);
    bike->transform().setPosition({50, 0, 80});
    bike->transform().setEulerAngles({30, 10, 70});
    // The listener sees the bike where it crashed.
    TestRecorder& listener = spawnListener();
    Vector3 seenAt{};
    listener.hooks["Ping"] = [&](TestRecorder&) { seenAt = bike->transform().position(); };
    service->ResetCar();
    // The hook reads the position at the moment of the call, so a move made before the event would
    // show up here as (1, 2, 3).
    EXPECT_EQ(seenAt, (Vector3{50, 0, 80}));
    EXPECT_LT(Vector3::distance(bike->transform().position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(engine::Quaternion::angle(bike->transform().rotation(), spawnPoint->transform().rotation()), 0.01f);
}

TEST_F(CarResetTest, TheFKeyResetsAndAnEmptyPointChangesNothing) {
    controller->playerRef = bike;
    run(1.1f);
    bike->transform().setPosition({9, 9, 9});
    eng.input().press(engine::KeyCode::F);
    frames(1);
    EXPECT_LT(Vector3::distance(bike->transform().position(), {1, 2, 3}), 1e-5f);

    bike->transform().setPosition({9, 9, 9});
    service->closestTransform = nullptr;
    // Two calls must give two log lines: the missing point is reported on each reset, not just the
    // first, and the bike stays at (9, 9, 9).
    service->ResetCar();
    service->ResetCar();
    EXPECT_EQ(bike->transform().position(), (Vector3{9, 9, 9}));
    EXPECT_EQ(eng.log().countExact("carReset.ResetCar on ResetService: carReset.closestTransform is not set or was destroyed"),
              2);
}

class CarReset1Test : public testsupport::ObjectiveWorld {};

TEST_F(CarReset1Test, TakesTheNearestPointAndTheEarlierOneOnATie) {
    engine::GameObject* parent = eng.createObject("Points");
    auto point = [&](const char* name, Vector3 at, float yaw) {
        engine::GameObject* p = eng.createObject(name);
        p->transform().setParent(&parent->transform());
        p->transform().setPosition(at);
        p->transform().setEulerAngles({0, yaw, 0});
        return p;
    };
    point("Far", {100, 0, 0}, 0);
    engine::GameObject* left = point("Left", {-5, 0, 0}, 45);
    // Left and Right are both 5 away from the bike at the origin, and Far is 100 away. Left was
    // created before Right, so it wins; a comparison that let an equal distance replace the best
    // so far would pick Right.
    point("Right", {5, 0, 0}, 90);
    auto* reset = eng.createObject("Reset1")->addComponent<carReset1>();
    reset->resetParent = parent;
    run(5.1f);
    ASSERT_EQ(reset->car.get(), bike);
    bike->transform().setPosition({0, 0, 0});
    // Tilted on every axis beforehand, so the checks show pitch and roll levelled to 0 and the yaw
    // going from 200 to Left's 45.
    bike->transform().setEulerAngles({40, 200, 20});
    reset->ResetCar();
    EXPECT_EQ(reset->closestTransform.get(), left);
    EXPECT_LT(Vector3::distance(bike->transform().position(), {-5, 0, 0}), 1e-5f);
    const Vector3 e = bike->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
}

class TruckflipTest : public testsupport::ObjectiveWorld {};

TEST_F(TruckflipTest, AddsUpTiltTimeOnBothAxesInProModeOnly) {
    eng.prefs().setInt(keys::kMode, keys::kModePro);
    controller->gameTimer = 600;  // the pro countdown must not end the level first
    auto* watch = eng.createObject("Watch")->addComponent<truckflip>();
    bike->transform().setEulerAngles({0, 0, 90});
    run(9.9f);
    EXPECT_FALSE(watch->playerRotationCheckActivate);
    EXPECT_EQ(watch->resetTime, 0);  // nothing counts before the lookups at 10 s
    run(0.2f);
    ASSERT_TRUE(watch->playerRotationCheckActivate);
    // Part of the last 0.2 s may already be counted, so the later checks compare growth from this
    // value and not the total.
    const float start = watch->resetTime;
    run(2);
    EXPECT_NEAR(watch->resetTime - start, 2, 0.02);
    EXPECT_EQ(eng.log().count("level fail due to rotation"), 0);
    bike->transform().setEulerAngles({80, 0, 90});  // both axes: counts twice
    run(1);
    EXPECT_NEAR(watch->resetTime - start, 4, 0.04);
    // The growth was about 2 after two seconds on one axis and 4 after one more second on both.
    // Half a second at the double rate brings it to about 5; the failure line is absent at 2 and
    // must be present by now.
    run(0.5f);
    EXPECT_GT(eng.log().count("level fail due to rotation"), 0);
    bike->transform().setEulerAngles({0, 0, 0});
    const float held = watch->resetTime;
    run(1);
    EXPECT_EQ(watch->resetTime, held);  // never decreases, and upright adds nothing

    eng.prefs().setInt(keys::kMode, keys::kModeAmateur);
    bike->transform().setEulerAngles({0, 0, 90});
    run(1);
    EXPECT_EQ(watch->resetTime, held);
}

}  // namespace
