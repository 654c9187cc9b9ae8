/*
 * Describes a capsule along one of three axes.
 */
#include "platform/components/physics/capsule_collider.h"

#include <algorithm>

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    // Height 0.5 with radius 0.5 becomes 1, just the two caps.
    s.height = std::max(height, 2 * radius);
    s.axis = static_cast<ColliderAxis>(std::clamp(direction, 0, 2));
    return s;
}

}  // namespace engine
