#include "platform/components/nav/nav_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(NavMeshAgent);

namespace engine {

void registerNavComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, NavMeshAgent);
}

}  // namespace engine
