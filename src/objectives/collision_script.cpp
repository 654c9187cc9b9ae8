/*
 * Logs the other object's name at each new contact, using collision.gameObject when no collider is
 * given.
 */
#include "objectives/collision_script.h"

#include "platform/engine/engine.h"

void collisionScript::OnCollisionEnter(engine::Collision& collision) {
    const engine::GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
    if (other) log().info(other->name);
}

KICKSTAND_COMPONENT(collisionScript) {}
