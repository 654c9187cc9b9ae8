/*
 * Exposes the three dashboard readings by name, adding no behaviour.
 */
#include "cameras/kit_dashboard_inputs.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(KitDashboardInputs) {
    c.field("RPM", &KitDashboardInputs::RPM).field("KMH", &KitDashboardInputs::KMH).field("Gear", &KitDashboardInputs::Gear);
}
