/*
 * Describes a hull by pointing at the collider's own points, so it must not outlive them.
 */
#include "platform/components/physics/convex_hull_collider.h"

namespace engine {

ColliderShape ConvexHullCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::ConvexHull;
    s.center = center;
    s.points = &points;
    return s;
}

}  // namespace engine
