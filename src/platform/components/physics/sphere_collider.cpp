/*
 * Describes the sphere by value, with size as its bounding cube: radius 0.5 gives 1 x 1 x 1.
 */
#include "platform/components/physics/sphere_collider.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    s.size = {radius * 2, radius * 2, radius * 2};
    return s;
}

}  // namespace engine
