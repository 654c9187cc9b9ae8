#pragma once
// A box volume.

#include "platform/components/physics/physics_collider.h"

namespace engine {

class BoxCollider : public PhysicsCollider {
public:
    Vector3 size{1, 1, 1};  ///< full edge lengths in metres, before the object's scale; none negative

    ColliderShape shape() const override;
};

}  // namespace engine
