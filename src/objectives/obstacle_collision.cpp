/*
 * On a hit by an object tagged "Player", hands the service object found in Start to resetThrough;
 * other collisions, or ones naming no object, do nothing.
 */
#include "objectives/obstacle_collision.h"

#include "objectives/objective_util.h"
#include "objectives/reset_service.h"
#include "platform/engine/engine.h"

void ObstacleCollision::Start() { carReset = engine().findWithTag("carReset"); }

void ObstacleCollision::OnCollisionEnter(engine::Collision& collision) {
    if (!objectives::hasTag(collision, "Player")) return;
    NEED(carReset);
    objectives::resetThrough(*this, *carReset.get());
}

KICKSTAND_COMPONENT(ObstacleCollision) { c.field("carReset", &ObstacleCollision::carReset); }
