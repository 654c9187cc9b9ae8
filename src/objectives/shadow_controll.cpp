/*
 * Switches shadow objects as the vehicle enters and leaves "cityRoad" triggers. Start delays the
 * tag lookup by 2 s, and activateTrigger lets entries count only after it.
 */
#include "objectives/shadow_controll.h"

#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

bool shadowControll::withoutTrailer(int index) {
    return index == 1 || index == 2 || index == 5 || index == 7 || index == 9;
}

void shadowControll::Start() {
    activateTrigger = false;
    Invoke("assignGameObjects", 2);
}

void shadowControll::assignGameObjects() {
    truckShadow = engine().findWithTag("truckShadow");
    // Scene index 5, for one, skips this lookup, and show() makes the same test before touching
    // trailerShadow.
    if (!withoutTrailer(engine().activeSceneIndex())) trailerShadow = engine().findWithTag("trailerShadow");
    activateTrigger = true;
}

void shadowControll::show(bool on) {
    // Before the lookup (the first 2 s) and on levels without a trailer the shadows are not there.
    SET_ACTIVE_OPTIONAL(truckShadow, on);
    if (!withoutTrailer(engine().activeSceneIndex())) SET_ACTIVE_OPTIONAL(trailerShadow, on);
}

void shadowControll::OnTriggerEnter(engine::Collider& other) {
    if (objectives::hasTag(other, "cityRoad") && activateTrigger) show(true);
}

void shadowControll::OnTriggerExit(engine::Collider& other) {
    // Leaving is not gated by activateTrigger: hiding before the lookup finds empty references,
    // which show() allows for.
    if (objectives::hasTag(other, "cityRoad")) show(false);
}

KICKSTAND_COMPONENT(shadowControll) {
    c.field("truckShadow", &shadowControll::truckShadow)
        .field("trailerShadow", &shadowControll::trailerShadow)
        .field("activateTrigger", &shadowControll::activateTrigger)
        .op("assignGameObjects", &shadowControll::assignGameObjects);
}
