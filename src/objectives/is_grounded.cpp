/*
 * Turns solid and trigger contacts alike into one ResetCar call on the object found in Start,
 * without asking what was touched.
 */
#include "objectives/is_grounded.h"

#include "objectives/car_reset.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void IsGrounded::Start() { GameManager = engine().findObjectOfType<carReset>(); }

void IsGrounded::reset() {
    NEED(GameManager);
    GameManager->ResetCar();
}

void IsGrounded::OnCollisionEnter(engine::Collision&) { reset(); }
void IsGrounded::OnTriggerEnter(engine::Collider&) { reset(); }

KICKSTAND_COMPONENT(IsGrounded) { c.field("GameManager", &IsGrounded::GameManager); }
