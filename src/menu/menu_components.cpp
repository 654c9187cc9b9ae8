/*
 * Gathers the menu's component classes and hands them to the engine's registry in one call. Each
 * class appears twice, first in a declaration and then in the function that adds it, and the two
 * lists name the same classes in the same order. The declarations stand in for the class headers,
 * none of which is included here.
 */
#include "menu/menu_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(BikeWheelsSelector);
KICKSTAND_DECLARE_COMPONENT(ColorOptions);
KICKSTAND_DECLARE_COMPONENT(GameFormat);
KICKSTAND_DECLARE_COMPONENT(MainMenuScript);
KICKSTAND_DECLARE_COMPONENT(PlayerSelector);
KICKSTAND_DECLARE_COMPONENT(RotateGlow);
KICKSTAND_DECLARE_COMPONENT(RotateVehicle);
KICKSTAND_DECLARE_COMPONENT(ScrollRectSnap);
KICKSTAND_DECLARE_COMPONENT(TestClass);
KICKSTAND_DECLARE_COMPONENT(TestCompression);
KICKSTAND_DECLARE_COMPONENT(TestScript);
KICKSTAND_DECLARE_COMPONENT(csAnimationPlay);
KICKSTAND_DECLARE_COMPONENT(fakeScrollBar);
KICKSTAND_DECLARE_COMPONENT(firstLevelLoading);
KICKSTAND_DECLARE_COMPONENT(screns);

// A new component needs a line in both lists: a declaration alone compiles but leaves the class
// out of the registry.
void registerMenuComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, BikeWheelsSelector);
    KICKSTAND_ADD_COMPONENT(registry, ColorOptions);
    KICKSTAND_ADD_COMPONENT(registry, GameFormat);
    KICKSTAND_ADD_COMPONENT(registry, MainMenuScript);
    KICKSTAND_ADD_COMPONENT(registry, PlayerSelector);
    KICKSTAND_ADD_COMPONENT(registry, RotateGlow);
    KICKSTAND_ADD_COMPONENT(registry, RotateVehicle);
    KICKSTAND_ADD_COMPONENT(registry, ScrollRectSnap);
    KICKSTAND_ADD_COMPONENT(registry, TestClass);
    KICKSTAND_ADD_COMPONENT(registry, TestCompression);
    KICKSTAND_ADD_COMPONENT(registry, TestScript);
    KICKSTAND_ADD_COMPONENT(registry, csAnimationPlay);
    KICKSTAND_ADD_COMPONENT(registry, fakeScrollBar);
    KICKSTAND_ADD_COMPONENT(registry, firstLevelLoading);
    KICKSTAND_ADD_COMPONENT(registry, screns);
}
