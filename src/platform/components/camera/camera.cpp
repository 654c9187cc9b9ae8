/*
 * Registers the camera's field of view and clip distances as named fields.
 */
#include "platform/components/camera/camera.h"

#include "platform/engine/registry.h"

namespace engine {

KICKSTAND_COMPONENT(Camera) {
    c.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
}

}  // namespace engine
