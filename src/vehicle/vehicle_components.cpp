#include "vehicle/vehicle_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(BikeGUI);
KICKSTAND_DECLARE_COMPONENT(HudNeedleManager);
KICKSTAND_DECLARE_COMPONENT(HudSpeedManager);

void registerVehicleComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, BikeGUI);
    KICKSTAND_ADD_COMPONENT(registry, HudNeedleManager);
    KICKSTAND_ADD_COMPONENT(registry, HudSpeedManager);
}
