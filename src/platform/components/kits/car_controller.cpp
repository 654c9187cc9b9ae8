#include "platform/components/kits/car_controller.h"

#include "platform/engine/registry.h"

namespace engine {

KICKSTAND_COMPONENT(CarController) {
    c.field("engineRunning", &CarController::engineRunning).op("setEngineRunning", &CarController::setEngineRunning);
}

}  // namespace engine
