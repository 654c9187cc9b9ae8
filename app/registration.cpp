/*
 * Registers the platform components, then the game components, then three session hooks, under a
 * std::call_once flag, so a concurrent caller returns only when the whole list is in place.
 */
#include "registration.h"

#include <mutex>

#include "ads_setup.h"
#include "core/game_components.h"
#include "platform/components/platform_components.h"
#include "platform/engine/registry.h"
#include "screenshot_setup.h"
#include "ui_pointer_setup.h"

void registerKickstand() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::Registry& registry = engine::Registry::global();
        engine::registerPlatformComponents(registry);
        registerGameComponents(registry);
        adsetup::registerAdsSessionHook();
        registerScreenshotSessionHook();
        registerUiPointerSessionHook();
    });
}
