/*
 * Makes the traffic component classes known to a registry; a class needs a line in both lists,
 * declared first and then added.
 */
#include "traffic/traffic_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(DummyAgent);
KICKSTAND_DECLARE_COMPONENT(SampleNavigation);
KICKSTAND_DECLARE_COMPONENT(TrafficManager);
KICKSTAND_DECLARE_COMPONENT(carStopScript);

void registerTrafficComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, DummyAgent);
    KICKSTAND_ADD_COMPONENT(registry, SampleNavigation);
    KICKSTAND_ADD_COMPONENT(registry, TrafficManager);
    KICKSTAND_ADD_COMPONENT(registry, carStopScript);
}
