/*
 * Deactivates its own object when a "Player" collider enters, so one activation gives one pickup.
 */
#include "objectives/check_points_manager.h"

#include "objectives/objective_util.h"
#include "platform/engine/engine.h"

void CheckPointsManager::OnTriggerEnter(engine::Collider& other) {
    if (objectives::hasTag(other, "Player")) gameObject().setActive(false);
}

KICKSTAND_COMPONENT(CheckPointsManager) {}
