/*
 * Names the vehicle kits' component classes and adds them to a registry. A class appears here
 * twice, first declared at file scope and then added in registerKitComponents(), so a new
 * component needs a line in both lists besides the KICKSTAND_COMPONENT block in its own source
 * file.
 */
#include "platform/components/kits/kit_components.h"

#include "platform/engine/registry.h"

// Declaring the components by name spares this file their headers, so a change to a component's
// fields does not touch this list.
KICKSTAND_DECLARE_COMPONENT(BikeCamera);
KICKSTAND_DECLARE_COMPONENT(BikeController);
KICKSTAND_DECLARE_COMPONENT(BikeDynamics);
KICKSTAND_DECLARE_COMPONENT(BikeRider);
KICKSTAND_DECLARE_COMPONENT(BikeTouchInput);
KICKSTAND_DECLARE_COMPONENT(CarCameraConfig);
KICKSTAND_DECLARE_COMPONENT(CarChaseCamera);
KICKSTAND_DECLARE_COMPONENT(CarController);
KICKSTAND_DECLARE_COMPONENT(CarFixedCameraSystem);
KICKSTAND_DECLARE_COMPONENT(CarLightController);
KICKSTAND_DECLARE_COMPONENT(CarOrbitCamera);
KICKSTAND_DECLARE_COMPONENT(CarSteeringWheel);
KICKSTAND_DECLARE_COMPONENT(CarTouchControl);

namespace engine {

// Adds just the classes named here; each name needs its declaration above.
void registerKitComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, BikeCamera);
    KICKSTAND_ADD_COMPONENT(registry, BikeController);
    KICKSTAND_ADD_COMPONENT(registry, BikeDynamics);
    KICKSTAND_ADD_COMPONENT(registry, BikeRider);
    KICKSTAND_ADD_COMPONENT(registry, BikeTouchInput);
    KICKSTAND_ADD_COMPONENT(registry, CarCameraConfig);
    KICKSTAND_ADD_COMPONENT(registry, CarChaseCamera);
    KICKSTAND_ADD_COMPONENT(registry, CarController);
    KICKSTAND_ADD_COMPONENT(registry, CarFixedCameraSystem);
    KICKSTAND_ADD_COMPONENT(registry, CarLightController);
    KICKSTAND_ADD_COMPONENT(registry, CarOrbitCamera);
    KICKSTAND_ADD_COMPONENT(registry, CarSteeringWheel);
    KICKSTAND_ADD_COMPONENT(registry, CarTouchControl);
}

}  // namespace engine
