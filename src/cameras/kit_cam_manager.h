#pragma once
// The engine-vehicle camera rig's view cycle: each ChangeCamera (and each press of C) moves to the next
// of six views: chase, near chase, close chase, dashboard, wheel and the fixed cameras. It drives the
// car kit's chase and orbit cameras on the rig and, when the scene has one, its fixed-camera system.

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}
class CarChaseCamera;
class CarOrbitCamera;
class CarFixedCameraSystem;
class KitCockpit_Camera;
class KitWheel_Camera;

class KitCamManager : public engine::Component {
public:
    static constexpr int kViewCount = 6;
    static constexpr float kCockpitFieldOfView = 60.0f;
    static constexpr float kDashboardRepeat = 0.001f;  ///< seconds between dashboard placements

    bool activateDashboard = false;  ///< the dashboard view is on; dashboardCamera acts only then
    engine::Ref<CarChaseCamera> carCamera;   ///< taken from the rig when created
    engine::Ref<CarOrbitCamera> orbitScript;  ///< taken from the rig when created
    engine::Ref<engine::GameObject> mainFixedCamera;  ///< optional carrier of the fixed-camera system
    engine::Ref<CarFixedCameraSystem> fixedCamScript;  ///< from mainFixedCamera when created, if set
    engine::Ref<KitCockpit_Camera> cockpitCamera;  ///< found in the vehicle at each view change
    engine::Ref<KitWheel_Camera> wheelCamera;      ///< found in the vehicle at each view change
    float dist = 10.0f;   ///< chase distance; the vehicle's configured one at each view change
    float height = 5.0f;  ///< chase height; the vehicle's configured one at each view change
    int cameraChangeCount = 5;  ///< the current view, 0..5 (5 when created: the first change selects 0)
    engine::Ref<engine::GameObject> target;       ///< the vehicle
    engine::Ref<engine::GameObject> dashboardUI;  ///< shown in the dashboard view only
    float newDist = 0, newHeight = 0;    ///< near chase view
    float lastDist = 0, lastHeight = 0;  ///< close chase view

    /// Moves to the next view and applies it (the count advances even without a target).
    void ChangeCamera();
    /// Keeps the rig at the dashboard pose while the dashboard view is on.
    void dashboardCamera();

    void Awake() override;
    void Update() override;

private:
    void applyView(engine::GameObject& vehicle);
    void setFixedTracking(bool on);
    void setChase(bool on);
    void setOrbit(bool on);
    void setDashboardUI(bool on);
    void attachTo(engine::GameObject& vehicle, const engine::Component* marker);
    void detach();
    void setFieldOfView(float degrees);
};
