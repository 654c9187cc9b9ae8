/*
 * Fills one registry with the component classes by calling each module's own register function,
 * the engine core's first. A new module needs both its include and its call here for its classes
 * to arrive by this route.
 */
#include "platform/components/platform_components.h"

#include "platform/components/audio/audio_components.h"
#include "platform/components/camera/camera_components.h"
#include "platform/components/kits/kit_components.h"
#include "platform/components/nav/nav_components.h"
#include "platform/components/physics/physics_components.h"
#include "platform/components/promo/promo_components.h"
#include "platform/components/tween/tween_components.h"
#include "platform/components/ui/ui_components.h"
#include "platform/components/visual/visual_components.h"
#include "platform/engine/core_components.h"

namespace engine {

// Keeps no state, so repeating the call is harmless only because the module functions tolerate it.
void registerPlatformComponents(Registry& registry) {
    registerCoreComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerKitComponents(registry);
    registerPhysicsComponents(registry);
    registerTweenComponents(registry);
    registerPromoComponents(registry);
    registerCameraComponents(registry);
    registerNavComponents(registry);
    registerVisualComponents(registry);
}

}  // namespace engine
