#pragma once
// A static triangle mesh (ramps, curved track) from a vertex list. Static only: under a moving body it
// stays out of the world and says so once in the log.

#include <vector>

#include "platform/components/physics/physics_collider.h"

namespace engine {

class MeshCollider : public PhysicsCollider {
public:
    std::vector<Vector3> vertices;  ///< in the object's space
    /// Three vertex indices a triangle; empty: the vertices taken in threes.
    std::vector<int> triangles;

    ColliderShape shape() const override;
    /// Number of whole triangles the fields describe (0 for a mesh that cannot be built).
    int triangleCount() const;
};

}  // namespace engine
