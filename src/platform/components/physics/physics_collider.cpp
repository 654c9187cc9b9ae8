/*
 * Ties a collider's enabled state to its membership of the physics world and finds the body it
 * belongs to. Enabling and disabling report to the engine's world, and refresh() repeats both to
 * pick up changed fields. The number checks at the end return a failure with the offending value.
 */
#include "platform/components/physics/physics_collider.h"

#include <cstdio>

#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/engine/engine.h"

namespace engine {

// The world bookkeeping (slot, child index, id, pending flag) keeps its defaults, so a copy starts
// outside the world.
PhysicsCollider::PhysicsCollider(const PhysicsCollider& other)
    : Collider(other), center(other.center), friction(other.friction), bounciness(other.bounciness),
      material(other.material) {
    isTrigger = other.isTrigger;
}

ColliderPose PhysicsCollider::worldPose() const {
    const Transform& t = transform();
    return {t.position(), t.rotation(), t.lossyScale()};
}

Rigidbody* PhysicsCollider::owningBody() const {
    // A body that is outside the world is passed over and the search goes on to the parents.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject().getComponents<Rigidbody>())
            if (b->inWorld()) return b;
    return nullptr;
}

Rigidbody* PhysicsCollider::attachedRigidbody() const {
    if (!slot_) return nullptr;
    Rigidbody* b = owningBody();
    return b;
}

void PhysicsCollider::refresh() {
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& w = PhysicsWorld::of(engine());
    w.colliderDisabled(*this);
    w.colliderEnabled(*this);
}

void PhysicsCollider::OnEnable() { PhysicsWorld::of(engine()).colliderEnabled(*this); }

void PhysicsCollider::OnDisable() { PhysicsWorld::of(engine()).colliderDisabled(*this); }

std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

Status checkNonNegative(const float& v) {
    if (v < 0) return fail("expected a size of 0 or more, found " + numberText(v));
    return {};
}

Status checkNonNegativeVector(const Vector3& v) {
    if (v.x < 0 || v.y < 0 || v.z < 0) return fail("expected sizes of 0 or more, found " + toString(v));
    return {};
}

}  // namespace engine
