#pragma once
// A capsule volume: a cylinder with half-sphere caps.

#include "platform/components/physics/physics_collider.h"

namespace engine {

class CapsuleCollider : public PhysicsCollider {
public:
    float radius = 0.5f;  ///< metres; not negative
    float height = 2.0f;  ///< metres from cap to cap (at least twice the radius is used)
    int direction = 1;    ///< axis in the object's space: 0 x, 1 y, 2 z

    ColliderShape shape() const override;
};

}  // namespace engine
