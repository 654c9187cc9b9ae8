/*
 * Registers the cross-promotion component, whose declaring macro stands at global scope, outside
 * the engine namespace.
 */
#include "platform/components/promo/promo_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(CrossPromoController);

namespace engine {

void registerPromoComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, CrossPromoController);
}

}  // namespace engine
