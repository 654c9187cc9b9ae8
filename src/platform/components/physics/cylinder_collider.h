#pragma once
// A cylinder volume with flat ends.

#include "platform/components/physics/physics_collider.h"

namespace engine {

class CylinderCollider : public PhysicsCollider {
public:
    float radius = 0.5f;  ///< metres; not negative
    float height = 1.0f;  ///< metres; not negative
    int direction = 1;    ///< axis in the object's space: 0 x, 1 y, 2 z

    ColliderShape shape() const override;
};

}  // namespace engine
