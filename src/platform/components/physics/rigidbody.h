#pragma once
// A rigid body: gives its object (and the colliders on it and on children without a body of their
// own) mass and motion in the physics world. The body moves in fixed steps; after each step the
// object's transform is set from it. Moving the transform from gameplay teleports the body.
//
// Calls that take vectors reject non-finite values with one log line and change nothing.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class PhysicsWorld;

/// How AddForce and AddTorque read their vector.
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    float mass = 1.0f;          ///< kg, above 0
    float drag = 0;             ///< linear damping, 1/s
    float angularDrag = 0.05f;  ///< angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;   ///< moved only by gameplay (transform, MovePosition); pushes dynamic bodies
    bool continuousCollision = false;  ///< swept tests so a fast small body does not pass through thin walls
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;  ///< world axes
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;  ///< world axes
    Vector3 centerOfMass;       ///< in the object's space
    float sleepThreshold = 0.05f;  ///< m/s (and rad/s) under which a resting body may fall asleep; 0: never

    // ---- motion (world space) ----
    Vector3 velocity() const;
    /// Sets the linear velocity (wakes the body). Non-finite: logged, ignored.
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  ///< rad/s
    void setAngularVelocity(const Vector3& w);
    /// Velocity of the body's material at a world point.
    Vector3 pointVelocity(const Vector3& worldPoint) const;
    /// Centre of mass in world space.
    Vector3 worldCenterOfMass() const;

    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    /// Kinematic bodies: where the body is at the end of the next fixed step (it moves there smoothly,
    /// pushing what is in the way). On a dynamic body this teleports.
    void movePosition(const Vector3& p);
    void moveRotation(const Quaternion& q);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    /// The pose between the last two fixed steps, `alpha` 0 (previous) .. 1 (latest): for drawing.
    Vector3 interpolatedPosition(float alpha) const;
    Quaternion interpolatedRotation(float alpha) const;

    /// Applies changed fields (mass, gravity, kinematic flag, freezes, continuous collision) to the body
    /// in the world; the body keeps its place, motion and contacts.
    void applySettings();

    /// True while the body is part of the physics world (active and enabled).
    bool inWorld() const { return slot_ != nullptr; }

    /// Scene-file operations.
    void WakeUp() { wakeUp(); }
    void Sleep() { sleep(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool finiteOrLog(const Vector3& v, const char* what) const;
    void* slot_ = nullptr;  // the world's record of this body; null outside the world
    // Motion set before the body joined the world, applied when it joins.
    Vector3 pendingVelocity_, pendingAngularVelocity_;
    // Poses of the last two steps, for interpolation (object origin, world space).
    Vector3 prevPosition_, lastPosition_;
    Quaternion prevRotation_, lastRotation_;
};

}  // namespace engine
