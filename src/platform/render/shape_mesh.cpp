#include "platform/render/shape_mesh.h"

#include <cmath>

#include <epoxy/gl.h>

namespace render {

using engine::ShapeKind;
using engine::Vector3;

namespace {

constexpr int kSegments = 24;
constexpr float kPi = engine::mathf::kPi;

void tri(std::vector<MeshVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& n) {
    for (const Vector3* p : {&a, &b, &c}) out.push_back({p->x, p->y, p->z, n.x, n.y, n.z, p->x + p->z, p->y});
}

void quad(std::vector<MeshVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    const Vector3 n = Vector3::cross(b - a, c - a).normalized();
    tri(out, a, b, c, n);
    tri(out, a, c, d, n);
}

void box(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    // Each face listed clockwise seen from outside, which is counter-clockwise in OpenGL's mirrored view.
    quad(out, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
    quad(out, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
    quad(out, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
    quad(out, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    quad(out, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    quad(out, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
}

void ramp(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    // Rises from the bottom at -z to the top at +z.
    quad(out, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // slope
    quad(out, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z wall
    quad(out, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
    tri(out, {-h, -h, h}, {-h, h, h}, {-h, -h, -h}, {-1, 0, 0});
    tri(out, {h, -h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
}

/// Point on a sphere of radius r at latitude lat (-pi/2..pi/2) and longitude lon, raised by dy.
Vector3 spherePoint(float r, float lat, float lon, float dy) {
    return {r * std::cos(lat) * std::cos(lon), r * std::sin(lat) + dy, r * std::cos(lat) * std::sin(lon)};
}

void addSmoothTri(std::vector<MeshVertex>& out, const Vector3 p[3], const Vector3 n[3]) {
    for (int i = 0; i < 3; ++i) out.push_back({p[i].x, p[i].y, p[i].z, n[i].x, n[i].y, n[i].z, p[i].x, p[i].y});
}

/// Latitude bands of a sphere of radius r from lat0 to lat1, shifted by dy.
void sphereBand(std::vector<MeshVertex>& out, float r, float lat0, float lat1, float dy, int rings) {
    for (int i = 0; i < rings; ++i) {
        const float a0 = lat0 + (lat1 - lat0) * static_cast<float>(i) / static_cast<float>(rings);
        const float a1 = lat0 + (lat1 - lat0) * static_cast<float>(i + 1) / static_cast<float>(rings);
        for (int j = 0; j < kSegments; ++j) {
            const float b0 = 2 * kPi * static_cast<float>(j) / kSegments;
            const float b1 = 2 * kPi * static_cast<float>(j + 1) / kSegments;
            const Vector3 p00 = spherePoint(r, a0, b0, dy), p01 = spherePoint(r, a0, b1, dy);
            const Vector3 p10 = spherePoint(r, a1, b0, dy), p11 = spherePoint(r, a1, b1, dy);
            const Vector3 n00 = spherePoint(1, a0, b0, 0), n01 = spherePoint(1, a0, b1, 0);
            const Vector3 n10 = spherePoint(1, a1, b0, 0), n11 = spherePoint(1, a1, b1, 0);
            const Vector3 pa[3] = {p00, p10, p11}, na[3] = {n00, n10, n11};
            const Vector3 pb[3] = {p00, p11, p01}, nb[3] = {n00, n11, n01};
            addSmoothTri(out, pa, na);
            addSmoothTri(out, pb, nb);
        }
    }
}

void cylinder(std::vector<MeshVertex>& out, float r, float h) {
    for (int j = 0; j < kSegments; ++j) {
        const float b0 = 2 * kPi * static_cast<float>(j) / kSegments;
        const float b1 = 2 * kPi * static_cast<float>(j + 1) / kSegments;
        const Vector3 n0{std::cos(b0), 0, std::sin(b0)}, n1{std::cos(b1), 0, std::sin(b1)};
        const Vector3 lo0 = n0 * r + Vector3(0, -h / 2, 0), lo1 = n1 * r + Vector3(0, -h / 2, 0);
        const Vector3 hi0 = n0 * r + Vector3(0, h / 2, 0), hi1 = n1 * r + Vector3(0, h / 2, 0);
        const Vector3 pa[3] = {lo0, hi0, hi1}, na[3] = {n0, n0, n1};
        const Vector3 pb[3] = {lo0, hi1, lo1}, nb[3] = {n0, n1, n1};
        addSmoothTri(out, pa, na);
        addSmoothTri(out, pb, nb);
        tri(out, {0, h / 2, 0}, hi1, hi0, {0, 1, 0});
        tri(out, {0, -h / 2, 0}, lo0, lo1, {0, -1, 0});
    }
}

}  // namespace

std::vector<MeshVertex> unitShape(ShapeKind kind) {
    std::vector<MeshVertex> out;
    switch (kind) {
        case ShapeKind::Box: box(out); break;
        case ShapeKind::Ramp: ramp(out); break;
        case ShapeKind::Sphere: sphereBand(out, 0.5f, -kPi / 2, kPi / 2, 0, 12); break;
        case ShapeKind::Cylinder: cylinder(out, 0.5f, 1.0f); break;
        case ShapeKind::Capsule:
            // Radius 0.25 caps on a body of 0.5: a capsule twice as tall as it is wide at unit size.
            sphereBand(out, 0.25f, 0, kPi / 2, 0.25f, 6);
            sphereBand(out, 0.25f, -kPi / 2, 0, -0.25f, 6);
            {
                std::vector<MeshVertex> body;
                cylinder(body, 0.25f, 0.5f);
                // Keep the side walls only: the caps close it.
                for (size_t i = 0; i < body.size(); i += 12) out.insert(out.end(), body.begin() + static_cast<long>(i), body.begin() + static_cast<long>(i) + 6);
            }
            break;
        case ShapeKind::Wheel: {
            cylinder(out, 0.5f, 1.0f);
            // Lay the cylinder along x: (x, y, z) -> (y, x, -z) keeps the winding (a mirror and a swap).
            for (auto& v : out) {
                v = {v.py, v.px, -v.pz, v.ny, v.nx, -v.nz, v.u, v.v};
            }
            // The swap of x and y mirrors, and negating z mirrors again: the winding is kept.
            break;
        }
    }
    return out;
}

ShapeMeshes::~ShapeMeshes() {
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

void ShapeMeshes::upload() {
    for (int k = 0; k <= static_cast<int>(ShapeKind::Wheel); ++k) {
        const auto verts = unitShape(static_cast<ShapeKind>(k));
        Mesh m;
        m.count = static_cast<int>(verts.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(6 * sizeof(float)));
        meshes_.push_back(m);
    }
    glBindVertexArray(0);
}

void ShapeMeshes::draw(ShapeKind kind) const {
    const auto i = static_cast<size_t>(kind);
    if (i >= meshes_.size()) return;
    glBindVertexArray(meshes_[i].vao);
    glDrawArrays(GL_TRIANGLES, 0, meshes_[i].count);
}

}  // namespace render
