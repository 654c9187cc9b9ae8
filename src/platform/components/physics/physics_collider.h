#pragma once
// Base of the physics colliders: a solid or trigger volume that joins the physics world while its
// object is active and it is enabled. Under a Rigidbody (on its object or a child without a body of
// its own) the collider is part of that body; otherwise it is static.
//
// The shape kind and its size come from shape(), the world pose from worldPose(): what a renderer
// needs to draw the collider (with `material`'s colour).

#include "platform/components/physics/physics_types.h"
#include "platform/engine/component.h"
#include "platform/engine/material.h"

namespace engine {

class PhysicsWorld;

class PhysicsCollider : public Collider {
public:
    PhysicsCollider() = default;
    PhysicsCollider(const PhysicsCollider& other);

    Vector3 center;          ///< offset of the shape in the object's space
    float friction = 0.6f;   ///< 0.. ; a contact uses the mean of both sides
    float bounciness = 0;    ///< 0..1 ; a contact uses the mean of both sides
    MaterialRef material;    ///< what the renderer paints the collider with; may be null

    /// The volume in the object's space.
    virtual ColliderShape shape() const = 0;
    /// The object's world position, rotation and scale.
    ColliderPose worldPose() const;
    /// The body this collider is part of, or null while static or outside the world.
    Rigidbody* attachedRigidbody() const;
    /// The nearest Rigidbody in the world on this object or up its hierarchy, or null.
    Rigidbody* owningBody() const;
    /// True while the collider takes part in the world.
    bool inWorld() const { return slot_ != nullptr; }
    /// Takes the collider out of the world and puts it back (after a change of shape, trigger flag or
    /// material at run time).
    void refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void* slot_ = nullptr;  // the world's record holding this collider; null outside the world
    int child_ = -1;        // index among that record's colliders
    uint64_t id_ = 0;       // unique per world, given on joining
    bool pending_ = false;  // waiting to be attached at the next sync
};

/// A number as a short text for messages ("-2", "0.5").
std::string numberText(double v);
/// Checks shared by the collider fields: sizes and radii that may not be negative.
Status checkNonNegative(const float& v);
Status checkNonNegativeVector(const Vector3& v);

}  // namespace engine
