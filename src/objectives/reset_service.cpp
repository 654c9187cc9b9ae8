/*
 * Looks up carReset on the service object on each call and resets through it; the caller is used
 * for the debug line alone.
 */
#include "objectives/reset_service.h"

#include "objectives/car_reset.h"
#include "platform/engine/engine.h"

namespace objectives {

void resetThrough(const engine::Component& caller, engine::GameObject& serviceObject) {
    if (carReset* service = serviceObject.getComponent<carReset>())
        service->ResetCar();
    else
        caller.log().debug(caller.className() + " on " + caller.gameObject().path() + ": no carReset on " +
                           serviceObject.path());
}

}  // namespace objectives
