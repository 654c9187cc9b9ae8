/*
 * Adds Camera to the registry it is given, using the component macros.
 */
#include "platform/components/camera/camera_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(Camera);

namespace engine {

void registerCameraComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, Camera);
}

}  // namespace engine
