/*
 * Describes a triangle mesh by pointers into the collider's own lists and counts its usable
 * triangles.
 */
#include "platform/components/physics/mesh_collider.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Mesh;
    s.center = center;
    s.points = &vertices;
    s.triangles = &triangles;
    return s;
}

// Eight unindexed vertices give 2; one index out of range makes the count 0.
int MeshCollider::triangleCount() const {
    const int n = static_cast<int>(vertices.size());
    if (triangles.empty()) return n / 3;
    if (triangles.size() % 3 != 0) return 0;
    for (int i : triangles)
        if (i < 0 || i >= n) return 0;
    return static_cast<int>(triangles.size() / 3);
}

}  // namespace engine
