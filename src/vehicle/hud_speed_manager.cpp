#include "vehicle/hud_speed_manager.h"

#include "platform/engine/engine.h"
#include "platform/kits/bike_controller.h"
#include "platform/ui/text.h"
#include "vehicle/bike_gui.h"

void HudSpeedManager::Update() {
    if (engine::Text* t = GetComponent<engine::Text>()) t->text = BikeGUI::speedLabel(BikeController::sharedRoadSpeed);
}

KICKSTAND_COMPONENT(HudSpeedManager) {}
