#pragma once
// Column-major 4 x 4 matrices for the renderer (OpenGL's layout). World space is the engine's:
// left-handed, y up, z forward; view matrices turn it into OpenGL's right-handed eye space.

#include <array>

#include "platform/engine/math.h"

namespace render {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const;
    engine::Vector3 transformPoint(const engine::Vector3& p) const;  ///< with the perspective divide

    static Mat4 identity() { return {}; }
    static Mat4 translation(const engine::Vector3& t);
    static Mat4 scale(const engine::Vector3& s);
    static Mat4 rotation(const engine::Quaternion& q);
    /// Translation * rotation * scale.
    static Mat4 trs(const engine::Vector3& t, const engine::Quaternion& q, const engine::Vector3& s);
    /// Eye space of a camera at `position` looking along its rotation's forward (engine axes).
    static Mat4 view(const engine::Vector3& position, const engine::Quaternion& rotation);
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    /// General inverse; the identity for a singular matrix.
    Mat4 inverse() const;
};

}  // namespace render
