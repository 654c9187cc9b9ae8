/*
 * Puts the engine core's one component class, Collider, into the given registry.
 */
#include "platform/engine/core_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(Collider);

namespace engine {

void registerCoreComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, Collider);
}

}  // namespace engine
