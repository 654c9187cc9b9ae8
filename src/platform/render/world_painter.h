#pragma once
// Draws the 3D world: the sky material (tint and rotation) behind everything, every shown shape lit by
// one directional light with a shadow map, and distance fog in the horizon's colour, seen from the
// drawn camera with its field of view. Needs a current OpenGL 3.3 context.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/mat4.h"
#include "platform/render/shape_mesh.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace render {

/// One shape to draw: a unit shape (or a collider's own triangles) in a model matrix.
struct DrawShape {
    engine::ShapeKind kind = engine::ShapeKind::Box;
    Mat4 model;
    engine::Color color;
    engine::Vector2 textureOffset{};
    bool textured = false;  ///< the material names a texture: a pattern shows its offset
    /// Set (owner not null) for a mesh or convex hull collider: its triangles replace the unit shape.
    MeshSource mesh;
    bool flatMesh = false;  ///< a mesh that is a flat slab (ground): it casts no shadow
    bool translucent() const { return color.a < 0.995f; }
};

/// A rectangle of shadow map texels, [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct ShadowTexels {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    /// The smallest rectangle holding both.
    ShadowTexels joined(const ShadowTexels& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    /// The part of this inside `o` (empty when they do not meet).
    ShadowTexels within(const ShadowTexels& o) const {
        const ShadowTexels t{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return t.empty() ? ShadowTexels{} : t;
    }
};

/// The texels of a size x size shadow map that the shadow-casting shapes can cover seen through
/// `lightViewProj` (clamped to the map): what must be cleared and drawn for them.
ShadowTexels casterTexels(const std::vector<DrawShape>& shapes, const Mat4& lightViewProj, int size);
/// The texels a lookup can reach: under every point that the camera (`viewProj`) can see on a shape.
ShadowTexels receiverTexels(const std::vector<DrawShape>& shapes, const Mat4& viewProj, const Mat4& lightViewProj,
                            int size);

struct WorldSettings {
    bool shadows = true;
    int shadowMapSize = 2048;
    float fogDensity = 0.0035f;
    /// The world is drawn at this share of the window's width and height (0.25..1) and stretched over
    /// it; the screens stay sharp. Below 1 saves most of a software renderer's shading.
    float resolutionScale = 1.0f;
};

class WorldPainter {
public:
    WorldPainter() = default;
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    /// Builds the shaders and the sky's lattice; fails with the shader's message. Shadows are left
    /// out when the driver cannot give their depth buffer.
    engine::Status init(const WorldSettings& settings);
    /// Clears and draws the world into the current framebuffer of width x height pixels.
    void paint(engine::Engine& engine, int width, int height);

    /// The shapes of the world this frame: the physics colliders (solid ones, and triggers that have a
    /// material to be seen by) and the visual shapes. A collider is left out when visual shapes already
    /// draw its object or its body. Moving bodies are drawn between their last two fixed steps.
    /// Needs no OpenGL context.
    std::vector<DrawShape> collect(engine::Engine& engine);
    /// Camera matrices of the last paint, for tests that project points.
    const Mat4& viewProjection() const { return viewProj_; }

private:
    void addColliders(engine::Engine& engine, float alpha, std::vector<DrawShape>& out);
    void addVisualShapes(engine::Engine& engine, float alpha, std::vector<DrawShape>& out);
    void drawShapes(const std::vector<DrawShape>& shapes, GlProgram& program, bool colour, bool translucent);

    WorldSettings settings_;
    GlProgram lit_, depth_, sky_;
    ShapeMeshes meshes_;
    /// Draws hash() of each integer point of the sky's noise into latticeTex_.
    engine::Status bakeLattice();

    /// The framebuffer the world is drawn into at a reduced resolution, made or resized as needed;
    /// false when it cannot be made (the world is then drawn at full size).
    bool useScaledTarget(int width, int height);
    void releaseScaledTarget();

    ShadowTexels shadowDrawn_;  ///< the shadow map texels drawn last frame (all others hold the clear)
    unsigned shadowFbo_ = 0, shadowTex_ = 0, skyVao_ = 0, latticeTex_ = 0;
    unsigned scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    Mat4 viewProj_;
    struct WheelState {
        engine::Vector3 lastPosition;
        float angle = 0;
        bool seen = false;
    };
    std::map<const engine::GameObject*, WheelState> wheels_;
};

}  // namespace render
