#include "objectives/reset_service.h"

#include "objectives/car_reset.h"
#include "platform/engine/engine.h"

namespace objectives {

void resetThrough(engine::GameObject* serviceObject) {
    if (!serviceObject) return;
    if (carReset* service = serviceObject->getComponent<carReset>())
        service->ResetCar();
    else if (engine::Engine* e = serviceObject->engine())
        e->log().debug("no carReset on " + serviceObject->path());
}

}  // namespace objectives
