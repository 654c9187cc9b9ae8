/*
 * Registers a marker without fields; KitCamManager reads its transform.
 */
#include "cameras/kit_cockpit_camera.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(KitCockpit_Camera) {}
