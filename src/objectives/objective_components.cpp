#include "objectives/objective_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(carReset);

void registerObjectiveComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, carReset);
}
