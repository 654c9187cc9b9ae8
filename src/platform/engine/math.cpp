/*
 * Does the vector, quaternion and angle arithmetic declared in the header, and formats vectors and
 * colours as text. Normalising is the base of the rotation code: angleAxis and lookRotation
 * normalise their input directions, and euler, lookRotation and slerp normalise their results to
 * shed float drift. Euler angles are composed as qy * qx * qz, and eulerAngles takes apart that
 * same product, so the two must change together. The functions keep no state.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Vector3 Vector3::normalized() const {
    float m = magnitude();
    // Returns an exact zero rather than dividing by a tiny length; lookRotation relies on this to
    // detect directions it cannot use.
    if (m < 1e-5f) return zero();
    return *this / m;
}

Vector3 Vector3::cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    t = mathf::clamp01(t);
    return a + (b - a) * t;
}

float Vector3::angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1 for parallel vectors, and acos would then return
    // NaN.
    float d = mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * mathf::kRad2Deg;
}

Vector3 Vector3::moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and the step below would divide by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Quaternion Quaternion::angleAxis(float deg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about y gives sin and cos of 45, so (0, 0.707,
    // 0, 0.707).
    float h = deg * mathf::kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // Applied z, then x, then y: q = qy * qx * qz.
    Quaternion qx = angleAxis(xDeg, Vector3::right());
    Quaternion qy = angleAxis(yDeg, Vector3::up());
    Quaternion qz = angleAxis(zDeg, Vector3::forward());
    return (qy * qx * qz).normalized();
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // This short form of q * v * inverse(q) holds for unit quaternions only; other lengths distort
    // the vector.
    Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    // acos is very sensitive to rounding near 1, so rotations less than about 0.16 degrees apart
    // count as equal.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * mathf::kRad2Deg;
}

static float wrap360(float deg) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Noise around a full turn would otherwise show as 359.99997 instead of 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    if (std::fabs(r) < 1e-4f) r = 0.0f;
    return r;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of q = qy * qx * qz; read x from m12 = -sin(x).
    Quaternion q = normalized();
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);   // row 1, col 2
    float sx = mathf::clamp(-m12, -1.0f, 1.0f);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // cos(x) from the same column as sin(x). Near the poles y and z are read from terms of size cos(x), so
    // float noise (~2e-7) grows as noise / cos(x); below cos(x) = 5e-4 (x within 0.03 degrees of +-90)
    // the gimbal-lock reading is the more accurate one. Either side the error stays under ~0.03 degrees.
    float cx = std::sqrt(m02 * m02 + m22 * m22);
    float ex, ey, ez;
    if (cx > 5e-4f) {
        ex = std::atan2(sx, cx);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the roll into y.
        ex = sx > 0 ? mathf::kPi / 2 : -mathf::kPi / 2;
        float m01 = 2.0f * (q.x * q.y - q.w * q.z);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // At a pole y and z turn about the same axis, so only their difference (x = 90) or sum (x
        // = -90) can be read. For example, euler(90, 50, 20) reads back as (90, 30, 0), the same
        // rotation.
        ey = std::atan2(m01 * (sx > 0 ? 1.0f : -1.0f), m00);
        ez = 0;
    }
    return {wrap360(ex * mathf::kRad2Deg), wrap360(ey * mathf::kRad2Deg), wrap360(ez * mathf::kRad2Deg)};
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r.sqrMagnitude() < 1e-10f) {
        // forward parallel to up: pick any right vector.
        r = Vector3::cross(Vector3::forward(), f).normalized();
        // Reached when forward itself lies along z, which makes the cross product above zero too;
        // x is perpendicular to it.
        if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
    }
    Vector3 u = Vector3::cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the largest quaternion component or one large enough,
    // keeping the divisor away from zero. A half turn about y has diagonal (-1, 1, -1) and trace
    // -1, so the m11 branch runs with s = 4 and gives y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = mathf::clamp01(t);
    Quaternion b = bIn;
    float d = dot(a, b);
    // A negative dot means the long way round; negating b keeps its rotation and takes the shorter
    // arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below lose precision, so
    // a straight blend is normalised instead.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

namespace mathf {
float repeat(float t, float length) {
    if (length <= 0) return 0;
    // floor rounds down for negative input as well: repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding at the ends.
    float r = t - std::floor(t / length) * length;
    return clamp(r, 0.0f, length);
}
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 10 to 350, repeat gives 340, which becomes -20, the shorter way.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
bool approximately(float a, float b) {
    // The tolerance is relative for large values, about 0.001 at 1000, and never drops below 8e-6,
    // so values near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace mathf

std::string toString(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}
std::string toString(const Color& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace engine
