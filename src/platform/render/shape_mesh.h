#pragma once
// Vertex data of the unit shapes the world is drawn with, and their OpenGL buffers.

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

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };
    std::vector<Mesh> meshes_;
};

}  // namespace render
