/*
 * Registers the two camera offsets as fields under their own names.
 */
#include "platform/components/kits/car_camera_config.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(CarCameraConfig) {
    c.field("distance", &CarCameraConfig::distance).field("height", &CarCameraConfig::height);
}
