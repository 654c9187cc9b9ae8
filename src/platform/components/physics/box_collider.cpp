/*
 * Describes a box by its centre offset and full edge lengths, before scaling.
 */
#include "platform/components/physics/box_collider.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace engine
