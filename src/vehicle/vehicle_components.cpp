/*
 * Makes the vehicle and HUD component classes known to the engine's registry. Each class appears
 * twice, once declared at file scope and once added inside the function, so a new component needs
 * a line in both lists.
 */
#include "vehicle/vehicle_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(BikeGUI);
KICKSTAND_DECLARE_COMPONENT(HudNeedleManager);
KICKSTAND_DECLARE_COMPONENT(HudSpeedManager);
KICKSTAND_DECLARE_COMPONENT(NosButton);
KICKSTAND_DECLARE_COMPONENT(NosEffect);
KICKSTAND_DECLARE_COMPONENT(WheelRotation);
KICKSTAND_DECLARE_COMPONENT(nossystem);
KICKSTAND_DECLARE_COMPONENT(wheelMove);

void registerVehicleComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, BikeGUI);
    KICKSTAND_ADD_COMPONENT(registry, HudNeedleManager);
    KICKSTAND_ADD_COMPONENT(registry, HudSpeedManager);
    KICKSTAND_ADD_COMPONENT(registry, NosButton);
    KICKSTAND_ADD_COMPONENT(registry, NosEffect);
    KICKSTAND_ADD_COMPONENT(registry, WheelRotation);
    KICKSTAND_ADD_COMPONENT(registry, nossystem);
    KICKSTAND_ADD_COMPONENT(registry, wheelMove);
}
