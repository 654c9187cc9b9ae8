#include "objectives/is_grounded.h"

#include "objectives/car_reset.h"
#include "platform/engine/engine.h"

void IsGrounded::Start() { GameManager = engine().findObjectOfType<carReset>(); }

void IsGrounded::reset() {
    if (carReset* service = GameManager.get()) service->ResetCar();
}

void IsGrounded::OnCollisionEnter(engine::Collision&) { reset(); }
void IsGrounded::OnTriggerEnter(engine::Collider&) { reset(); }

KICKSTAND_COMPONENT(IsGrounded) { c.field("GameManager", &IsGrounded::GameManager); }
