/*
 * Registers a marker without fields; KitCamManager reads its transform.
 */
#include "cameras/kit_wheel_camera.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(KitWheel_Camera) {}
