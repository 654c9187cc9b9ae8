/*
 * Puts a gameplay-facing body in front of a Bullet one. Most calls look up the btRigidBody behind
 * slot_ first and choose their path by it. While there is none, velocities wait in the pending
 * fields, forces and torques are dropped, and moves go straight to the transform. Once there is
 * one, dynamic bodies are driven directly, while kinematic ones ignore velocities, forces and
 * torques and take moves as targets left in the Record. Enabling and disabling hand the component
 * to PhysicsWorld, and changed settings reach a live body only through applySettings.
 */
#include "platform/components/physics/rigidbody.h"

#include "platform/components/physics/physics_record.h"
#include "platform/components/physics/physics_world.h"
#include "platform/engine/engine.h"

namespace engine {

using physics_detail::bt;
using physics_detail::ours;
using physics_detail::Record;

namespace {
// A null slot gives a null body, so callers have a single pointer to test.
btRigidBody* rigidOf(void* slot) { return slot ? static_cast<Record*>(slot)->rigid() : nullptr; }
}  // namespace

// Copies settings only. The slot, pending velocities and step poses keep their defaults, so a copy
// starts outside the world and shares no record with its source. A new setting must be added to
// this list by hand.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass(other.mass), drag(other.drag), angularDrag(other.angularDrag),
      useGravity(other.useGravity), isKinematic(other.isKinematic), continuousCollision(other.continuousCollision),
      freezePositionX(other.freezePositionX), freezePositionY(other.freezePositionY),
      freezePositionZ(other.freezePositionZ), freezeRotationX(other.freezeRotationX),
      freezeRotationY(other.freezeRotationY), freezeRotationZ(other.freezeRotationZ),
      centerOfMass(other.centerOfMass), sleepThreshold(other.sleepThreshold) {}

bool Rigidbody::finiteOrLog(const Vector3& v, const char* what) const {
    if (physics_detail::finite(v)) return true;
    log().warning("Rigidbody on " + gameObject().path() + ": " + what + " " + toString(v) + " is not finite; ignored");
    return false;
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* b = rigidOf(slot_);
    return b ? ours(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (!finiteOrLog(v, "velocity")) return;
    btRigidBody* b = rigidOf(slot_);
    if (!b) {
        pendingVelocity_ = v;
        return;
    }
    // Tested after the pending branch, so a velocity set before joining is stored even for a
    // kinematic body.
    if (isKinematic) return;
    b->setLinearVelocity(bt(v));
    // A zero velocity does not wake the body, so stopping one that already sleeps leaves it
    // asleep.
    if (v != Vector3::zero()) b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = rigidOf(slot_);
    return b ? ours(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (!finiteOrLog(w, "angular velocity")) return;
    btRigidBody* b = rigidOf(slot_);
    if (!b) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic) return;
    b->setAngularVelocity(bt(w));
    if (w != Vector3::zero()) b->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const btRigidBody* b = rigidOf(slot_);
    // Bullet places a body's origin at its centre of mass; without a body the point is worked out
    // from the field and the transform.
    return b ? ours(b->getCenterOfMassPosition()) : transform().transformPoint(centerOfMass);
}

Vector3 Rigidbody::pointVelocity(const Vector3& p) const {
    const btRigidBody* b = rigidOf(slot_);
    // Without a body the pending spin is left out, and every point gets the linear velocity.
    if (!b) return velocity();
    // Bullet wants the offset from the centre of mass, not a world point, and returns v + w x
    // offset.
    return ours(b->getVelocityInLocalPoint(bt(p) - b->getCenterOfMassPosition()));
}

void Rigidbody::addForce(const Vector3& f, ForceMode mode) {
    if (!finiteOrLog(f, "force")) return;
    btRigidBody* b = rigidOf(slot_);
    if (!b || isKinematic || f == Vector3::zero()) return;
    // The two mass-independent modes multiply by mass because Bullet divides by it again. With
    // mass 2, an Acceleration of 3 becomes a force of 6, and a VelocityChange of 3 an impulse of 6
    // that adds 3 m/s at once. This reads the field, so call applySettings after changing mass or
    // the two will disagree.
    const float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(bt(f)); break;
        case ForceMode::Acceleration: b->applyCentralForce(bt(f * m)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(bt(f)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(bt(f * m)); break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(const Vector3& f, ForceMode mode) { addForce(transform().transformDirection(f), mode); }

void Rigidbody::addForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (!finiteOrLog(f, "force") || !finiteOrLog(p, "position")) return;
    btRigidBody* b = rigidOf(slot_);
    if (!b || isKinematic || f == Vector3::zero()) return;
    // The lever arm from the centre of mass in world axes. A push off that centre also turns the
    // body, by rel x force.
    const btVector3 rel = bt(p) - b->getCenterOfMassPosition();
    const float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: b->applyForce(bt(f), rel); break;
        case ForceMode::Acceleration: b->applyForce(bt(f * m), rel); break;
        case ForceMode::Impulse: b->applyImpulse(bt(f), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(bt(f * m), rel); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const Vector3& t, ForceMode mode) {
    if (!finiteOrLog(t, "torque")) return;
    btRigidBody* b = rigidOf(slot_);
    if (!b || isKinematic || t == Vector3::zero()) return;
    switch (mode) {
        case ForceMode::Force: b->applyTorque(bt(t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(bt(t)); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Scaled by the inertia so that every body turns alike.
            const btVector3 inv = b->getInvInertiaDiagLocal();
            const btMatrix3x3& basis = b->getWorldTransform().getBasis();
            // Vector times matrix multiplies by the transpose, which for a rotation is the
            // inverse. This brings the torque into the body's own axes, where the inertia is
            // diagonal.
            btVector3 local = bt(t) * basis;
            // Dividing by the inverse inertia multiplies by the inertia: with inv 0.5, a request
            // of 3 becomes a torque of 6, which yields 3 again. An inverse of 0 marks an axis that
            // cannot turn, so it gets no torque instead of a division by zero.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
            const btVector3 world = basis * local;
            if (mode == ForceMode::Acceleration)
                b->applyTorque(world);
            else
                b->applyTorqueImpulse(world);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::addRelativeTorque(const Vector3& t, ForceMode mode) { addTorque(transform().transformDirection(t), mode); }

void Rigidbody::movePosition(const Vector3& p) {
    if (!finiteOrLog(p, "position")) return;
    auto* r = static_cast<Record*>(slot_);
    if (r && isKinematic) {
        // Only stores the target; a second call before it is used replaces the first.
        r->movePos = p;
        return;
    }
    transform().setPosition(p);
}

void Rigidbody::moveRotation(const Quaternion& q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        log().warning("Rigidbody on " + gameObject().path() + ": rotation is not finite; ignored");
        return;
    }
    auto* r = static_cast<Record*>(slot_);
    if (r && isKinematic) {
        // Normalized so that a quaternion of another length still describes a pure rotation.
        r->moveRot = q.normalized();
        return;
    }
    transform().setRotation(q.normalized());
}

void Rigidbody::sleep() {
    btRigidBody* b = rigidOf(slot_);
    if (!b || isKinematic) return;
    // Motion is cleared first so that a later wake starts from rest instead of resuming the old
    // velocity.
    b->setLinearVelocity({0, 0, 0});
    b->setAngularVelocity({0, 0, 0});
    // Bullet ignores this request while deactivation is disabled on the body.
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = rigidOf(slot_)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* b = rigidOf(slot_);
    return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Rigidbody::interpolatedPosition(float alpha) const {
    // Clamping rules out extrapolation: alpha 1.2 gives the latest pose. Between y = 1 and y = 2,
    // alpha 0.25 gives 1.25.
    return Vector3::lerp(prevPosition_, lastPosition_, mathf::clamp01(alpha));
}

Quaternion Rigidbody::interpolatedRotation(float alpha) const {
    return Quaternion::slerp(prevRotation_, lastRotation_, mathf::clamp01(alpha));
}

void Rigidbody::applySettings() {
    // Outside the world there is no record to update, and the new values simply stay in the
    // fields.
    if (slot_) PhysicsWorld::of(engine()).bodyChanged(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::of(engine()).bodyEnabled(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::of(engine()).bodyDisabled(*this); }

}  // namespace engine
