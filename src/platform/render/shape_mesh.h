#pragma once
// Vertex data of the unit shapes the world is drawn with, and their OpenGL buffers.

#include <cstddef>
#include <map>
#include <vector>

#include "platform/components/visual/visual_shape.h"

namespace render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

/// A unit shape centred on the origin: box and ramp 1 x 1 x 1, sphere diameter 1, cylinder and capsule
/// diameter 1 and height 1 along y (the capsule's caps inside that height), wheel diameter 1 along x.
/// Triangles, counter-clockwise seen from outside in the engine's left-handed axes.
std::vector<MeshVertex> unitShape(engine::ShapeKind kind);

/// Where a collider's own triangles come from: a triangle mesh (three vertex indices a triangle, or
/// the vertices in threes when there are no indices) or the convex hull of a point cloud.
struct MeshSource {
    const void* owner = nullptr;  ///< the collider; null: no mesh
    const std::vector<engine::Vector3>* points = nullptr;
    const std::vector<int>* triangles = nullptr;
    bool convexHull = false;
    size_t key = 0;  ///< changes when the points or indices change
};

/// The source's vertex data as flat-shaded triangles. Triangles with an index out of range are skipped;
/// a hull uses at most kMaxHullPoints points (the first ones).
std::vector<MeshVertex> meshTriangles(const MeshSource& source);
constexpr size_t kMaxHullPoints = 96;
/// A value that changes when the source's points or indices change (sizes and a sample of values).
size_t meshKey(const std::vector<engine::Vector3>* points, const std::vector<int>* triangles);

/// The shapes uploaded once: one vertex array per shape kind.
class ShapeMeshes {
public:
    ShapeMeshes() = default;
    ~ShapeMeshes();
    ShapeMeshes(const ShapeMeshes&) = delete;
    ShapeMeshes& operator=(const ShapeMeshes&) = delete;

    void upload();
    /// Binds the shape's vertex array and draws it.
    void draw(engine::ShapeKind kind) const;
    /// Draws a collider's triangles, uploaded on first use and again when its key changes.
    void draw(const MeshSource& source);
    /// Releases the collider meshes not drawn since the last call (colliders gone or hidden).
    void dropUnused();

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };
    struct ColliderMesh {
        Mesh mesh;
        size_t key = 0;
        bool used = false;
    };
    std::vector<Mesh> meshes_;
    std::map<const void*, ColliderMesh> colliderMeshes_;
};

}  // namespace render
