/*
 * Each frame formats the motorbike kit's shared road speed with BikeGUI's label function and
 * stores it in this object's text, if it has one.
 */
#include "vehicle/hud_speed_manager.h"

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/ui/text.h"
#include "vehicle/bike_gui.h"

void HudSpeedManager::Update() {
    if (engine::Text* t = GetComponent<engine::Text>()) t->text = BikeGUI::speedLabel(BikeController::sharedRoadSpeed);
}

KICKSTAND_COMPONENT(HudSpeedManager) {}
