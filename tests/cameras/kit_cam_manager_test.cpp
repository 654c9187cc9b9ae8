/*
 * Steps KitCamManager through its six camera views and checks what each one switches on.
 * ChangeCamera advances cameraChangeCount and then sets up that view: 0 to 2 use the chase camera
 * at shrinking distances, 3 and 4 attach the rig to the vehicle at the cockpit and wheel markers,
 * and 5 hands over to the fixed cameras. The manager needs a target for this, so tests assign one
 * after building the rig. The fixture holds the vehicle with its markers, the rig and the
 * dashboard, all created in one engine.
 */
#include "cameras/kit_cam_manager.h"

#include <gtest/gtest.h>

#include "cameras/kit_cockpit_camera.h"
#include "cameras/kit_wheel_camera.h"
#include "platform/components/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/car_camera_config.h"
#include "platform/components/kits/car_chase_camera.h"
#include "platform/components/kits/car_fixed_camera_system.h"
#include "platform/components/kits/car_orbit_camera.h"

namespace {

class KitCamManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.time().fixedDeltaTime = 0;
        vehicle = e.createObject("Car");
        vehicle->transform().setPosition({5, 0, 5});
        config = vehicle->addComponent<CarCameraConfig>();
        cockpit = e.createObject("Cockpit");
        // The markers are children of the vehicle, so the local positions set here are the ones
        // the rig must show once it hangs on the same parent.
        cockpit->transform().setParent(&vehicle->transform(), false);
        cockpit->transform().setLocalPosition({-0.4f, 1.2f, 0.3f});
        cockpit->addComponent<KitCockpit_Camera>();
        wheel = e.createObject("WheelView");
        wheel->transform().setParent(&vehicle->transform(), false);
        wheel->transform().setLocalPosition({1.2f, 0.4f, 1.5f});
        wheel->addComponent<KitWheel_Camera>();
        dashboard = e.createObject("Dashboard");
        // Hidden at first, so the manager must be what shows it.
        dashboard->setActive(false);
    }
    // The rig: chase and orbit cameras, a lens, the manager; with a fixed-camera system when asked.
    void makeRig(bool withFixed) {
        rig = e.createObject("Rig");
        chase = rig->addComponent<CarChaseCamera>();
        orbit = rig->addComponent<CarOrbitCamera>();
        lens = rig->addComponent<engine::Camera>();
        // Differs from the 60 expected in the dashboard view, so that the change can be seen.
        lens->fieldOfView = 45;
        if (withFixed) {
            engine::GameObject* posts = e.createObject("FixedCameras");
            fixed = posts->addComponent<CarFixedCameraSystem>();
        }
        // The fixed carrier is a scene field, set before the manager wakes.
        auto* m = rig->addComponent<KitCamManager>();
        // Awake is called by hand once mainFixedCamera is set, so that the manager can find the
        // fixed-camera system on it and fill fixedCamScript.
        if (withFixed) {
            m->mainFixedCamera = &fixed->gameObject();
            m->Awake();
        }
        manager = m;
        manager->dashboardUI = dashboard;
    }
    engine::Engine e;
    engine::GameObject *vehicle = nullptr, *cockpit = nullptr, *wheel = nullptr, *dashboard = nullptr, *rig = nullptr;
    CarCameraConfig* config = nullptr;
    CarChaseCamera* chase = nullptr;
    CarOrbitCamera* orbit = nullptr;
    engine::Camera* lens = nullptr;
    CarFixedCameraSystem* fixed = nullptr;
    KitCamManager* manager = nullptr;
};

TEST_F(KitCamManagerTest, CyclesSixViewsAndWraps) {
    makeRig(true);
    // The count starts on the last view, so the first ChangeCamera wraps to view 0.
    EXPECT_EQ(manager->cameraChangeCount, 5);
    EXPECT_EQ(manager->carCamera.get(), chase);
    EXPECT_EQ(manager->fixedCamScript.get(), fixed);
    manager->target = vehicle;

    struct View {
        float distance, height;
        bool chaseOn, dashboardShown, onVehicle, tracking;
    };
    // The second view takes 0.9 of the first distance and the third 0.8 of that: 10, 9, 7.2, and
    // for the height 5, 4.5, 3.6. From view 3 on the chase camera is off and the two numbers are
    // not compared.
    const View views[] = {{10, 5, true, false, false, false},     {9, 4.5f, true, false, false, false},
                          {7.2f, 3.6f, true, false, false, false}, {7.2f, 3.6f, false, true, true, false},
                          {7.2f, 3.6f, false, false, true, false}, {7.2f, 3.6f, false, false, false, true}};
    // The second round shows that view 0 goes back to 10 and 5 instead of shrinking 7.2 and 3.6
    // further.
    for (int round = 0; round < 2; ++round)
        for (int v = 0; v < 6; ++v) {
            SCOPED_TRACE("view " + std::to_string(v) + " round " + std::to_string(round));
            manager->ChangeCamera();
            EXPECT_EQ(manager->cameraChangeCount, v);
            EXPECT_EQ(chase->enabled(), views[v].chaseOn);
            EXPECT_FALSE(orbit->enabled());
            EXPECT_EQ(dashboard->activeSelf(), views[v].dashboardShown);
            // The rig hangs on the vehicle in views 3 and 4 and has to be let go again for the
            // rest.
            EXPECT_EQ(rig->transform().parent() == &vehicle->transform(), views[v].onVehicle);
            EXPECT_EQ(fixed->canTrackNow, views[v].tracking);
            EXPECT_EQ(manager->activateDashboard, v == 3);
            if (views[v].chaseOn) {
                EXPECT_NEAR(chase->distance, views[v].distance, 1e-4f);
                EXPECT_NEAR(chase->height, views[v].height, 1e-4f);
            }
        }
    // The orbit camera is given its target and distance even though it stays disabled in all six
    // views.
    EXPECT_EQ(orbit->target.get(), vehicle);
    EXPECT_FLOAT_EQ(orbit->distance, 10);
    EXPECT_EQ(fixed->player.get(), vehicle);
}

TEST_F(KitCamManagerTest, DashboardAndWheelViewsTakeTheMarkersPoses) {
    makeRig(false);
    manager->target = vehicle;
    // From the starting count of 5, four changes pass 0, 1 and 2 and end on 3, the dashboard view.
    for (int i = 0; i < 4; ++i) manager->ChangeCamera();
    EXPECT_EQ(manager->cameraChangeCount, 3);
    EXPECT_NEAR(engine::Vector3::distance(rig->transform().localPosition, {-0.4f, 1.2f, 0.3f}), 0, 1e-4f);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
    EXPECT_TRUE(manager->IsInvoking("dashboardCamera"));

    // The repeated placement puts the rig back while the dashboard view is on.
    rig->transform().setLocalPosition({0, 9, 0});
    // One short frame is enough for the repeated call to fire.
    e.frame(0.01f);
    EXPECT_NEAR(engine::Vector3::distance(rig->transform().localPosition, {-0.4f, 1.2f, 0.3f}), 0, 1e-4f);

    manager->ChangeCamera();
    EXPECT_NEAR(engine::Vector3::distance(rig->transform().localPosition, {1.2f, 0.4f, 1.5f}), 0, 1e-4f);
    e.frame(0.01f);  // the old repeat still runs, but does nothing outside the dashboard view
    EXPECT_NEAR(engine::Vector3::distance(rig->transform().localPosition, {1.2f, 0.4f, 1.5f}), 0, 1e-4f);

    // Without a fixed-camera system view 5 leaves the rig detached where view 4 put it, chase off.
    const engine::Vector3 where = rig->transform().position();
    manager->ChangeCamera();
    EXPECT_EQ(rig->transform().parent(), nullptr);
    // World positions are compared because the local one changes meaning when the parent goes: the
    // vehicle stands at (5, 0, 5), not at the origin.
    EXPECT_NEAR(engine::Vector3::distance(rig->transform().position(), where), 0, 1e-4f);
    EXPECT_FALSE(chase->enabled());
}

TEST_F(KitCamManagerTest, WithoutATargetOnlyTheCountAdvances) {
    makeRig(false);
    // Switched off by hand, so that finding it still off shows that ChangeCamera left the cameras
    // alone.
    chase->setEnabled(false);
    manager->ChangeCamera();
    EXPECT_EQ(manager->cameraChangeCount, 0);
    EXPECT_FALSE(chase->enabled());
    EXPECT_FALSE(chase->playerCar);
    int skipped = 0;
    for (const auto& l : e.log().lines())
        skipped += l.level == engine::LogLevel::Debug &&
                   l.text == "KitCamManager.ChangeCamera on Rig: KitCamManager.target is not set; skipped";
    EXPECT_EQ(skipped, 1);
    // The call without a target used up view 0, so the next one lands on view 1. Its distance is
    // worked out from the vehicle's config all the same: 20 * 0.9 = 18, and 10 * 0.9 = 9 for the
    // height.
    manager->target = vehicle;
    config->distance = 20;
    config->height = 10;
    manager->ChangeCamera();
    EXPECT_EQ(manager->cameraChangeCount, 1);
    EXPECT_TRUE(chase->enabled());
    EXPECT_FLOAT_EQ(chase->distance, 18);
    EXPECT_FLOAT_EQ(chase->height, 9);
    // Already the distance for view 2: 18 * 0.8 = 14.4.
    EXPECT_FLOAT_EQ(manager->lastDist, 14.4f);
}

TEST_F(KitCamManagerTest, CKeyChangesTheViewAndAnOutOfRangeCountSaysSo) {
    makeRig(false);
    manager->target = vehicle;
    e.input().tap(engine::KeyCode::C);
    e.frame(0.02f);
    EXPECT_EQ(manager->cameraChangeCount, 0);
    // A second frame without a new tap must not advance the count again.
    e.frame(0.02f);
    EXPECT_EQ(manager->cameraChangeCount, 0) << "held C changes once";

    // A count below the range is raised by one like any other, to -3, which matches no view and is
    // logged.
    manager->cameraChangeCount = -4;
    manager->ChangeCamera();
    EXPECT_EQ(manager->cameraChangeCount, -3);
    EXPECT_EQ(e.log().countExact("Do not know"), 1);
}

}  // namespace
