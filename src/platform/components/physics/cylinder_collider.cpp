/*
 * Describes a cylinder along one of three axes.
 */
#include "platform/components/physics/cylinder_collider.h"

#include <algorithm>

namespace engine {

ColliderShape CylinderCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Cylinder;
    s.center = center;
    s.radius = radius;
    // Height is independent of the radius, unlike a capsule's, so flat discs work.
    s.height = height;
    s.axis = static_cast<ColliderAxis>(std::clamp(direction, 0, 2));
    return s;
}

}  // namespace engine
