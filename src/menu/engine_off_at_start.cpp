/*
 * Resets the time scale, then stops the engine of the vehicle on the same object; the reset
 * happens even when no vehicle controller is found.
 */
#include "menu/engine_off_at_start.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/components/kits/car_controller.h"

KICKSTAND_COMPONENT(TestScript) {}

void TestScript::Start() {
    engine().time().timeScale = 1;
    engine::CarController* car = GetComponent<engine::CarController>();
    if (!car) {
        log().debug("TestScript on " + gameObject().path() + ": no vehicle controller on this object");
        return;
    }
    car->setEngineRunning(false);
}
