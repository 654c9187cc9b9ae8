/*
 * Puts the three component classes of the ads area into the caller's registry; a further class
 * needs a line in both lists.
 */
#include "ads/ads_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(AdsCallerManager);
KICKSTAND_DECLARE_COMPONENT(CustomNotifications);
KICKSTAND_DECLARE_COMPONENT(Game_Analytics_Script);

void registerAdsComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, AdsCallerManager);
    KICKSTAND_ADD_COMPONENT(registry, CustomNotifications);
    KICKSTAND_ADD_COMPONENT(registry, Game_Analytics_Script);
}
