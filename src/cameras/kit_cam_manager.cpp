/*
 * Steps the camera rig through its views and reconfigures the cameras at each step. Awake gathers
 * the cameras; ChangeCamera advances the count, refreshes distances and view markers from the
 * current vehicle, and ends in applyView, which sets up the selected view. Distances and markers
 * of a newly assigned target are therefore picked up only at the next change. In the dashboard
 * view a repeating call to dashboardCamera also keeps placing the rig.
 */
#include "cameras/kit_cam_manager.h"

#include "cameras/kit_cockpit_camera.h"
#include "cameras/kit_wheel_camera.h"
#include "platform/components/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/kits/car_camera_config.h"
#include "platform/components/kits/car_chase_camera.h"
#include "platform/components/kits/car_fixed_camera_system.h"
#include "platform/components/kits/car_orbit_camera.h"

void KitCamManager::Awake() {
    activateDashboard = false;
    // Starting on the last index makes the first change wrap to view 0; a count set before Awake
    // is overwritten.
    cameraChangeCount = kViewCount - 1;
    carCamera = gameObject().getComponent<CarChaseCamera>();
    orbitScript = gameObject().getComponent<CarOrbitCamera>();
    // Looked up only here, so mainFixedCamera must be set before Awake for the fixed cameras to be
    // found.
    if (engine::GameObject* fixed = mainFixedCamera.get()) fixedCamScript = fixed->getComponent<CarFixedCameraSystem>();
}

void KitCamManager::Update() {
    if (engine().input().getKeyDown(engine::KeyCode::C)) ChangeCamera();
}

void KitCamManager::ChangeCamera() {
    // Only the top wraps; a count set out of range below stays out of range and applies nothing.
    if (cameraChangeCount >= kViewCount - 1)
        cameraChangeCount = 0;
    else
        ++cameraChangeCount;
    NEED_OPTIONAL(target);  // the count has still advanced
    engine::GameObject* vehicle = target.get();

    if (CarChaseCamera* chase = carCamera.get()) chase->playerCar = vehicle;
    if (const CarCameraConfig* config = vehicle->getComponentInChildren<CarCameraConfig>(true)) {
        dist = config->distance;
        height = config->height;
    } else {
        log().debug("KitCamManager: the vehicle has no CarCameraConfig; keeping distance and height");
    }
    // The near view takes a tenth off, and the close view a further fifth off that result. With
    // distance 10 and height 5, near is 9 and 4.5, close is 7.2 and 3.6.
    newDist = dist - dist / 10;
    newHeight = height - height / 10;
    lastDist = newDist - newDist / 5;
    lastHeight = newHeight - newHeight / 5;
    // The full values go in at every change, so view 0 needs none of its own; views 1 and 2
    // replace them in applyView.
    if (CarChaseCamera* chase = carCamera.get()) {
        chase->distance = dist;
        chase->height = height;
    }
    if (CarOrbitCamera* orbit = orbitScript.get()) {
        orbit->target = vehicle;
        orbit->distance = dist;
    }
    // Both markers must be refreshed before applyView, which attaches the rig to them in views 3
    // and 4.
    cockpitCamera = vehicle->getComponentInChildren<KitCockpit_Camera>(true);
    wheelCamera = vehicle->getComponentInChildren<KitWheel_Camera>(true);
    if (CarFixedCameraSystem* fixed = fixedCamScript.get()) fixed->player = vehicle;
    applyView(*vehicle);
}

// Each numbered case sets the orbit and chase cameras, dashboard UI, parenting and fixed tracking
// itself, so none of these carries over from the previous view. The orbit camera is off in all
// six.
void KitCamManager::applyView(engine::GameObject& vehicle) {
    switch (cameraChangeCount) {
    case 0:
        setOrbit(false);
        setChase(true);
        setDashboardUI(false);
        detach();
        setFixedTracking(false);
        break;
    case 1:
    case 2: {
        activateDashboard = false;
        setOrbit(false);
        if (CarChaseCamera* chase = carCamera.get()) {
            // View 1 uses the near pair and view 2 the close pair, replacing the full values
            // ChangeCamera has just written.
            chase->distance = cameraChangeCount == 1 ? newDist : lastDist;
            chase->height = cameraChangeCount == 1 ? newHeight : lastHeight;
        }
        setChase(true);
        setDashboardUI(false);
        detach();
        setFixedTracking(false);
        break;
    }
    case 3:
        setOrbit(false);
        setChase(false);
        setDashboardUI(true);
        activateDashboard = true;
        // One repeat serves every entry into this view: outside it the repeat does nothing, so
        // stacking a new one per entry would only add calls to every later frame.
        if (!IsInvoking("dashboardCamera")) InvokeRepeating("dashboardCamera", kDashboardRepeat, kDashboardRepeat);
        // The rig is also placed directly, because the first repeat comes only after
        // kDashboardRepeat has passed.
        attachTo(vehicle, cockpitCamera.get());
        setFieldOfView(kCockpitFieldOfView);
        setFixedTracking(false);
        break;
    case 4:
        activateDashboard = false;
        setOrbit(false);
        setChase(false);
        setDashboardUI(false);
        attachTo(vehicle, wheelCamera.get());
        setFieldOfView(kCockpitFieldOfView);
        setFixedTracking(false);
        break;
    case 5:
        activateDashboard = false;
        setOrbit(false);
        setChase(false);
        setDashboardUI(false);
        detach();
        setFixedTracking(true);
        break;
    default:
        log().info("Do not know");
        break;
    }
}

void KitCamManager::dashboardCamera() {
    // Leaving the view doesn't cancel the repeat; this flag is what keeps it from pulling the rig
    // back to the vehicle.
    if (!activateDashboard) return;
    NEED_IF_SET(target);  // repeats while the cockpit view is on
    engine::GameObject* vehicle = target.get();
    attachTo(*vehicle, cockpitCamera.get());
    setFieldOfView(kCockpitFieldOfView);
}

// This and the three switches below do nothing when their reference is empty, so the views still
// cycle in a scene that lacks one of these objects.
void KitCamManager::setFixedTracking(bool on) {
    if (CarFixedCameraSystem* fixed = fixedCamScript.get()) fixed->canTrackNow = on;
}
void KitCamManager::setChase(bool on) {
    if (CarChaseCamera* chase = carCamera.get()) chase->setEnabled(on);
}
void KitCamManager::setOrbit(bool on) {
    if (CarOrbitCamera* orbit = orbitScript.get()) orbit->setEnabled(on);
}
void KitCamManager::setDashboardUI(bool on) {
    if (engine::GameObject* ui = dashboardUI.get()) ui->setActive(on);
}

void KitCamManager::attachTo(engine::GameObject& vehicle, const engine::Component* marker) {
    // Parenting comes before the marker check, so the rig travels with the vehicle even when no
    // marker is found.
    transform().setParent(&vehicle.transform(), true);
    if (!marker) {
        log().debug("KitCamManager: the vehicle has no view marker; the rig stays where it is on the vehicle");
        return;
    }
    // The marker's world pose gives the rig its pose relative to the vehicle, nested markers included.
    transform().setPosition(marker->transform().position());
    transform().setRotation(marker->transform().rotation());
}

// With no parent, the rig no longer inherits the vehicle's movement.
void KitCamManager::detach() { transform().setParent(nullptr, true); }

void KitCamManager::setFieldOfView(float degrees) {
    // The camera is looked up at each call, and a rig without one is left alone.
    if (engine::Camera* cam = gameObject().getComponentInChildren<engine::Camera>(true)) cam->fieldOfView = degrees;
}

KICKSTAND_COMPONENT(KitCamManager) {
    using K = KitCamManager;
    c.field("activateDashboard", &K::activateDashboard)
        .field("carCamera", &K::carCamera)
        .field("orbitScript", &K::orbitScript)
        .field("mainFixedCamera", &K::mainFixedCamera)
        .field("fixedCamScript", &K::fixedCamScript)
        .field("cockpitCamera", &K::cockpitCamera)
        .field("wheelCamera", &K::wheelCamera)
        .field("dist", &K::dist)
        .field("height", &K::height)
        .field("cameraChangeCount", &K::cameraChangeCount)
        .field("target", &K::target)
        .field("dashboardUI", &K::dashboardUI)
        .field("newDist", &K::newDist)
        .field("newHeight", &K::newHeight)
        .field("lastDist", &K::lastDist)
        .field("lastHeight", &K::lastHeight)
        .op("ChangeCamera", &K::ChangeCamera)
        .op("dashboardCamera", &K::dashboardCamera);
}
