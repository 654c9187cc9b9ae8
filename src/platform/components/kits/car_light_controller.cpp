#include "platform/components/kits/car_light_controller.h"

#include "platform/engine/engine.h"

void CarLightController::record(const char* what) {
    calls_.emplace_back(what);
    log().debug(std::string("CarLightController: ") + what);
}

void CarLightController::leftIndicatorOn() { record("leftIndicatorOn"); }
void CarLightController::rightIndicatorOn() { record("rightIndicatorOn"); }
void CarLightController::bothIndicators() { record("bothIndicators"); }
void CarLightController::frontLights() { record("frontLights"); }
void CarLightController::reverseSound() { record("reverseSound"); }
void CarLightController::brakeSound() { record("brakeSound"); }
void CarLightController::wiperSound() { record("wiperSound"); }
void CarLightController::horn() { record("horn"); }
void CarLightController::radioChatter() { record("radioChatter"); }

KICKSTAND_COMPONENT(CarLightController) {
    c.property<std::string>(
         "lastCall", [](const CarLightController& l) { return l.lastCall(); }, [](CarLightController&, std::string) {})
        .property<int>(
            "callCount", [](const CarLightController& l) { return static_cast<int>(l.calls().size()); },
            [](CarLightController&, int) {})
        .op("leftIndicatorOn", &CarLightController::leftIndicatorOn)
        .op("rightIndicatorOn", &CarLightController::rightIndicatorOn)
        .op("bothIndicators", &CarLightController::bothIndicators)
        .op("frontLights", &CarLightController::frontLights)
        .op("reverseSound", &CarLightController::reverseSound)
        .op("brakeSound", &CarLightController::brakeSound)
        .op("wiperSound", &CarLightController::wiperSound)
        .op("horn", &CarLightController::horn)
        .op("radioChatter", &CarLightController::radioChatter);
}
