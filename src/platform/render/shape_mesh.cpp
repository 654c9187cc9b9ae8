/*
 * Builds triangle lists for the unit shapes and for colliders' own meshes, and keeps them in
 * OpenGL buffers for drawing. Small helpers append positions, normals and texture coordinates to
 * one growing list; unitShape picks among them by kind, while meshTriangles handles hulls, indexed
 * meshes and plain triples. The unit shapes are uploaded together by upload, which must run before
 * the kind overload of draw shows anything. Collider meshes are built on first draw instead,
 * rebuilt when their key differs, and released by dropUnused once a round passes without a draw.
 */
#include "platform/render/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

// Corners run round the face and the split is along a-c. The normal comes from the first triangle,
// so the four must lie in one plane and their order sets the facing: for the box's -z face, (0, 1,
// 0) x (1, 1, 0) gives (0, 0, -1), outwards.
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
            // Unit radius and no offset turn the same formula into the outward normal, so the
            // shift by dy does not bend the shading.
            const Vector3 n00 = spherePoint(1, a0, b0, 0), n01 = spherePoint(1, a0, b1, 0);
            const Vector3 n10 = spherePoint(1, a1, b0, 0), n11 = spherePoint(1, a1, b1, 0);
            // At a pole two corners of the cell fall together, so one of the two triangles shrinks
            // to nothing: the second at the bottom, the first at the top. It covers no pixels.
            const Vector3 pa[3] = {p00, p10, p11}, na[3] = {n00, n10, n11};
            const Vector3 pb[3] = {p00, p11, p01}, nb[3] = {n00, n11, n01};
            addSmoothTri(out, pa, na);
            addSmoothTri(out, pb, nb);
        }
    }
}

// Each segment appends 12 vertices: 6 for the wall, then 6 for its slices of the top and bottom
// caps. unitShape depends on this order when it takes the walls alone for a capsule.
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
            // Each cap is centred on an end of the body and adds its own radius: 0.25 + 0.25 =
            // 0.5, so the capsule reaches from -0.5 to 0.5 along y.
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
                // Normals take the same turn as positions. The right side is built in full before
                // it is assigned, so the swap needs no temporary.
                v = {v.py, v.px, -v.pz, v.ny, v.nx, -v.nz, v.u, v.v};
            }
            // The swap of x and y mirrors, and negating z mirrors again: the winding is kept.
            break;
        }
    }
    return out;
}

// Tries the hull first, then the index list, then plain triples; null points give an empty list.
// For the last two the corner order decides which way a face looks.
std::vector<MeshVertex> meshTriangles(const MeshSource& src) {
    std::vector<MeshVertex> out;
    if (!src.points) return out;
    const std::vector<Vector3>& pts = *src.points;
    // Texture coordinates follow the ground plane, so a pattern's offset shows on any mesh.
    const auto face = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 n = Vector3::cross(b - a, c - a);
        // The cross product is twice the triangle's area long, so this drops slivers below about
        // 5e-8 of area, whose normal would be mostly rounding error.
        if (n.sqrMagnitude() < 1e-14f) return;
        const Vector3 nn = n.normalized();
        for (const Vector3* p : {&a, &b, &c}) out.push_back({p->x, p->y, p->z, nn.x, nn.y, nn.z, p->x * 0.25f, p->z * 0.25f});
    };
    if (src.convexHull) {
        // A triple is a face when every point lies on one side of its plane; hulls are small, so the
        // direct search is quick, and it runs once per hull. Faces point outwards.
        const size_t n = std::min(pts.size(), kMaxHullPoints);
        Vector3 lo = n ? pts[0] : Vector3{}, hi = lo;
        for (size_t i = 0; i < n; ++i) {
            lo = {std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y), std::min(lo.z, pts[i].z)};
            hi = {std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y), std::max(hi.z, pts[i].z)};
        }
        // Rounding error grows with the hull, so the tolerance does too: a diagonal of 10 allows
        // 1e-4, while one of 0.1 or less gets the floor of 1e-6.
        const float eps = std::max(1e-6f, (hi - lo).magnitude() * 1e-5f);
        // The work grows steeply with n, which is why the points are capped: 96 of them make
        // 142880 triples, each tested against the cloud. Fewer than three points give no triple
        // and an empty result.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                for (size_t k = j + 1; k < n; ++k) {
                    const Vector3 nrm = Vector3::cross(pts[j] - pts[i], pts[k] - pts[i]);
                    const float len = nrm.magnitude();
                    if (len < 1e-9f) continue;
                    int above = 0, below = 0;
                    // One point on each side rules the plane out, so the scan stops there. Points
                    // within eps count for neither side; otherwise rounding in the fourth corner
                    // of a flat side could reject a real face.
                    for (size_t m = 0; m < n && !(above && below); ++m) {
                        const float d = Vector3::dot(nrm, pts[m] - pts[i]) / len;
                        above += d > eps;
                        below += d < -eps;
                    }
                    if (above && below) continue;
                    // Points above mean the normal looks into the hull, so two corners are swapped
                    // to turn the face outwards. A flat side with more than three corners yields a
                    // triangle for each triple of them: a cube's square side gives 4, overlapping
                    // in one plane.
                    if (above) face(pts[i], pts[k], pts[j]);
                    else face(pts[i], pts[j], pts[k]);
                }
        return out;
    }
    const auto ok = [&](int i) { return i >= 0 && static_cast<size_t>(i) < pts.size(); };
    if (src.triangles && !src.triangles->empty()) {
        const std::vector<int>& t = *src.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (ok(t[i]) && ok(t[i + 1]) && ok(t[i + 2]))
                face(pts[static_cast<size_t>(t[i])], pts[static_cast<size_t>(t[i + 1])], pts[static_cast<size_t>(t[i + 2])]);
        return out;
    }
    for (size_t i = 0; i + 2 < pts.size(); i += 3) face(pts[i], pts[i + 1], pts[i + 2]);
    return out;
}

// Folds counts and values into one number by xor and multiply, so their order matters and equal
// input gives an equal key within a run. A null list adds nothing, whereas an empty one still
// mixes in its count.
size_t meshKey(const std::vector<Vector3>* points, const std::vector<int>* triangles) {
    size_t h = 1469598103934665603ull;
    const auto mix = [&](size_t v) { h = (h ^ v) * 1099511628211ull; };
    const auto mixFloat = [&](float f) { mix(std::hash<float>{}(f)); };
    if (points) {
        mix(points->size());
        // Every point of a small mesh, a spread sample of a big one.
        const size_t step = std::max<size_t>(1, points->size() / 64);
        // Up to 127 points the step is 1 and each is read. With 1000 points it is 15, so 67 of
        // them are read.
        for (size_t i = 0; i < points->size(); i += step) {
            mixFloat((*points)[i].x);
            mixFloat((*points)[i].y);
            mixFloat((*points)[i].z);
        }
    }
    if (triangles) {
        mix(triangles->size() + 7);
        const size_t step = std::max<size_t>(1, triangles->size() / 64);
        for (size_t i = 0; i < triangles->size(); i += step) mix(static_cast<size_t>((*triangles)[i]));
    }
    return h;
}

namespace {

// Overwrites both handles, so an old pair must go through release first. The attribute pointers
// are recorded in the bound vertex array along with the buffer bound at that moment, hence the
// order of the binds. The vertex array stays bound on return.
void uploadMesh(unsigned& vao, unsigned& vbo, const std::vector<MeshVertex>& verts) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(6 * sizeof(float)));
}

// Zeroed handles mark the mesh as not uploaded, which draw tests, and make a second release do
// nothing.
void release(unsigned& vao, unsigned& vbo) {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    vao = vbo = 0;
}

}  // namespace

// The GL context that made these objects must still be current here.
ShapeMeshes::~ShapeMeshes() {
    for (auto& m : meshes_) release(m.vao, m.vbo);
    for (auto& [_, c] : colliderMeshes_) release(c.mesh.vao, c.mesh.vbo);
}

void ShapeMeshes::upload() {
    // A kind's number is its index in meshes_, so the loop runs upwards from 0 and Wheel has to
    // stay the highest kind. Results are appended, so this is meant to be called once.
    for (int k = 0; k <= static_cast<int>(ShapeKind::Wheel); ++k) {
        const auto verts = unitShape(static_cast<ShapeKind>(k));
        Mesh m;
        m.count = static_cast<int>(verts.size());
        uploadMesh(m.vao, m.vbo, verts);
        meshes_.push_back(m);
    }
    glBindVertexArray(0);
}

void ShapeMeshes::draw(const MeshSource& source) {
    if (!source.owner) return;
    // The owner is a map key and is not followed here. A new entry starts with vao 0, which sends
    // it through the build below; a changed key gets there by releasing the old buffers first.
    ColliderMesh& c = colliderMeshes_[source.owner];
    if (c.mesh.vao && c.key != source.key) release(c.mesh.vao, c.mesh.vbo);
    if (!c.mesh.vao) {
        // A mesh that yields no triangles still gets a vertex array, so it is not rebuilt on each
        // draw; its count of 0 draws nothing.
        const auto verts = meshTriangles(source);
        uploadMesh(c.mesh.vao, c.mesh.vbo, verts);
        c.mesh.count = static_cast<int>(verts.size());
        c.key = source.key;
    }
    c.used = true;
    glBindVertexArray(c.mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, c.mesh.count);
}

// Call it once per round of drawing, after the draws: it clears the marks that draw sets. A second
// call with no draw between would release the remaining collider meshes.
void ShapeMeshes::dropUnused() {
    for (auto it = colliderMeshes_.begin(); it != colliderMeshes_.end();) {
        if (!it->second.used) {
            release(it->second.mesh.vao, it->second.mesh.vbo);
            it = colliderMeshes_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void ShapeMeshes::draw(ShapeKind kind) const {
    const auto i = static_cast<size_t>(kind);
    if (i >= meshes_.size()) return;
    glBindVertexArray(meshes_[i].vao);
    glDrawArrays(GL_TRIANGLES, 0, meshes_[i].count);
}

}  // namespace render
