#pragma once
// A sphere volume.

#include "platform/components/physics/physics_collider.h"

namespace engine {

class SphereCollider : public PhysicsCollider {
public:
    float radius = 0.5f;  ///< metres, before the largest component of the object's scale; not negative

    ColliderShape shape() const override;
};

}  // namespace engine
