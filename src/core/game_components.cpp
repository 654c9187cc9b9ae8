/*
 * Gathers the registration functions of the game's areas behind one call, passing each the same
 * registry. A class added to an area's own list needs no change here; a new area does.
 */
#include "core/game_components.h"

#include "ads/ads_components.h"
#include "cameras/camera_components.h"
#include "level/level_components.h"
#include "menu/menu_components.h"
#include "objectives/objective_components.h"
#include "traffic/traffic_components.h"
#include "vehicle/vehicle_components.h"

void registerGameComponents(engine::Registry& registry) {
    registerMenuComponents(registry);
    registerLevelComponents(registry);
    registerAdsComponents(registry);
    registerCameraComponents(registry);
    registerVehicleComponents(registry);
    registerObjectiveComponents(registry);
    registerTrafficComponents(registry);
}
