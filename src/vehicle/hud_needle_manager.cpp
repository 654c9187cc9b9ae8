/*
 * Turns its own object about local z each frame, from the shared engine speed and BikeGUI's angle
 * formula, keeping local x and y.
 */
#include "vehicle/hud_needle_manager.h"

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"
#include "vehicle/bike_gui.h"

void HudNeedleManager::Update() {
    thisAngle = BikeGUI::needleAngle(BikeController::sharedEngineRpm);
    const engine::Vector3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({e.x, e.y, -thisAngle});
}

KICKSTAND_COMPONENT(HudNeedleManager) { c.field("thisAngle", &HudNeedleManager::thisAngle); }
