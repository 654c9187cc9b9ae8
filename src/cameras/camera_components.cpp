/*
 * Collects the camera component classes into one function that adds them to the registry passed
 * in. The declarations ahead of it let the function name each class without including its header,
 * so a new class needs a line in both lists.
 */
#include "cameras/camera_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(CameraSetPlayer);
KICKSTAND_DECLARE_COMPONENT(CameraShake);
KICKSTAND_DECLARE_COMPONENT(FollowScript);
KICKSTAND_DECLARE_COMPONENT(KitCamManager);
KICKSTAND_DECLARE_COMPONENT(KitCockpit_Camera);
KICKSTAND_DECLARE_COMPONENT(KitDashboardInputs);
KICKSTAND_DECLARE_COMPONENT(KitWheel_Camera);
KICKSTAND_DECLARE_COMPONENT(TakeRotationFrom);

void registerCameraComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, CameraSetPlayer);
    KICKSTAND_ADD_COMPONENT(registry, CameraShake);
    KICKSTAND_ADD_COMPONENT(registry, FollowScript);
    KICKSTAND_ADD_COMPONENT(registry, KitCamManager);
    KICKSTAND_ADD_COMPONENT(registry, KitCockpit_Camera);
    KICKSTAND_ADD_COMPONENT(registry, KitDashboardInputs);
    KICKSTAND_ADD_COMPONENT(registry, KitWheel_Camera);
    KICKSTAND_ADD_COMPONENT(registry, TakeRotationFrom);
}
