#pragma once
// A navigation mesh: the walkable surface of a level as convex polygons, baked from triangles of
// static geometry (Recast) and searched for paths (Detour). One tile covers the whole level.
//
// Recast and Detour are included only by this module's sources; callers see plain vectors.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/services/result.h"

namespace engine {

/// How a mesh is baked. Lengths in metres, the slope in degrees.
struct NavBakeSettings {
    float cellSize = 0.3f;            ///< ground cell edge of the voxel grid
    float cellHeight = 0.2f;          ///< vertical cell size
    float agentRadius = 0.5f;         ///< the mesh keeps this far from walls and edges
    float agentHeight = 2.0f;         ///< clearance needed above walkable ground
    float maxClimb = 0.4f;            ///< step height an agent walks up
    float maxSlope = 45;              ///< steepest walkable ground
    float minRegionSize = 3;          ///< islands smaller than this edge (m) are dropped
    float maxEdgeLength = 12;         ///< longest polygon edge along a wall (0: no limit)
    float detailSampleDistance = 6;   ///< height detail sampling, in cells (0: none)
};

/// Triangles to bake from, in world space. Triangles face up when their vertices run clockwise seen
/// from above (the order Recast reads as a walkable top).
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  ///< three vertex indices a triangle

    void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    /// A triangle turned, if needed, so that its normal points along `outward`.
    void addTriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    /// A box: centre, rotation and half sizes along its own axes; every face looks outward.
    void addBox(const Vector3& center, const Quaternion& rotation, const Vector3& half);
    /// A prism of `sides` faces around `axis` (unit, in world space): cylinders and capsules.
    void addPrism(const Vector3& center, const Quaternion& rotation, int axis, float radius, float halfLength, int sides);
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// What one bake cost and gave.
struct NavBakeStats {
    int polygons = 0;
    int gridWidth = 0, gridHeight = 0;  ///< voxel cells
    size_t peakBytes = 0;               ///< most memory Recast held at once
    size_t meshBytes = 0;               ///< size of the finished mesh data
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bakes `geometry`; fails with the reason when nothing walkable is found or the bake fails.
    static Result<std::unique_ptr<NavMesh>> bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                                 NavBakeStats* stats = nullptr);
    /// A mesh saved by toBytes; fails with the reason when the data is not such a mesh.
    static Result<std::unique_ptr<NavMesh>> fromBytes(const std::vector<uint8_t>& bytes);
    /// The mesh as a file's contents (a short header, then the tile).
    std::vector<uint8_t> toBytes() const;

    int polygonCount() const;
    /// The world box the mesh covers.
    Vector3 boundsMin() const { return bmin_; }
    Vector3 boundsMax() const { return bmax_; }
    const NavBakeSettings& settings() const { return settings_; }

    /// The point of the mesh nearest `p` within `halfExtents` of it; false when there is none.
    bool nearestPoint(const Vector3& p, const Vector3& halfExtents, Vector3& out, uint64_t* poly = nullptr) const;
    /// The polygon under or nearest `p`, searched ever wider up to the whole mesh; false on an empty mesh.
    bool nearestPointAnywhere(const Vector3& p, Vector3& out, uint64_t* poly = nullptr) const;

    struct Path {
        bool found = false;          ///< both ends lie on the mesh
        bool partial = false;        ///< the goal cannot be reached: the path ends at the nearest reachable point
        std::vector<Vector3> corners;  ///< start, turning points, end
        float length() const;
    };
    /// The shortest path over the mesh from `from` to `to`, both first moved onto the mesh.
    Path findPath(const Vector3& from, const Vector3& to) const;

    /// The Detour objects, for the crowd of this module (dtNavMesh*, dtNavMeshQuery*).
    void* detourMesh() const { return mesh_; }
    void* detourQuery() const { return query_; }

private:
    NavMesh() = default;
    Status init(uint8_t* data, int size);  // takes the data

    void* mesh_ = nullptr;
    void* query_ = nullptr;
    std::vector<uint8_t> bytes_;  // the tile as baked, for toBytes
    Vector3 bmin_, bmax_;
    NavBakeSettings settings_;
};

}  // namespace engine
