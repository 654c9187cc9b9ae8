#pragma once
// The convex hull of a point list (a wedge, a rock); usable on moving bodies.

#include <vector>

#include "platform/components/physics/physics_collider.h"

namespace engine {

class ConvexHullCollider : public PhysicsCollider {
public:
    std::vector<Vector3> points;  ///< in the object's space; at least four not in one plane

    ColliderShape shape() const override;
};

}  // namespace engine
