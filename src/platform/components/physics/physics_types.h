#pragma once
// Plain value types of the physics module that gameplay, the renderer and tests read: collider shape
// descriptions, poses, ray and sphere cast hits.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class PhysicsCollider;
class Rigidbody;

/// What kind of volume a collider is.
enum class ColliderShapeKind { Box, Sphere, Capsule, Cylinder, ConvexHull, Mesh };

/// Axis a capsule or cylinder runs along, in the collider's own space.
enum class ColliderAxis { X = 0, Y = 1, Z = 2 };

/// A collider's volume in its object's space, before the object's scale. Pointers stay valid while the
/// collider lives and its fields are not changed.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 center;        ///< offset of the shape's centre from the object's origin
    Vector3 size;          ///< box: full edge lengths
    float radius = 0;      ///< sphere, capsule, cylinder
    float height = 0;      ///< capsule (caps included) and cylinder, along `axis`
    ColliderAxis axis = ColliderAxis::Y;
    const std::vector<Vector3>* points = nullptr;  ///< convex hull points or mesh vertices
    const std::vector<int>* triangles = nullptr;   ///< mesh: three vertex indices a triangle (empty: vertices in threes)
};

/// Where a collider's object stands in the world: draw `ColliderShape` scaled by `scale`, rotated by
/// `rotation`, at `position`.
struct ColliderPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
};

/// Whether a query reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

/// Every layer: the default mask of a query.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// One hit of a ray or sphere cast. Transient: the pointers are valid until the world changes.
struct RaycastHit {
    PhysicsCollider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, or null for a static one
    Vector3 point;                   ///< world point of the hit
    Vector3 normal;                  ///< world surface normal at the hit
    float distance = 0;              ///< metres from the origin along the direction
};

}  // namespace engine
