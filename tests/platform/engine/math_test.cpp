// Vectors and quaternions: Euler angles (z, then x, then y; read back in [0, 360)), look rotations,
// spherical interpolation, angles, and the scalar helpers.

#include "platform/engine/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares axis by axis with an absolute tolerance. The default 1e-4 suits vectors of about unit
// size; the Euler test, which compares degrees, passes a wider one. EXPECT rather than ASSERT lets
// a miss on x still report y and z.
void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << engine::toString(a) << " vs " << engine::toString(b);
    EXPECT_NEAR(a.y, b.y, tol) << engine::toString(a) << " vs " << engine::toString(b);
    EXPECT_NEAR(a.z, b.z, tol) << engine::toString(a) << " vs " << engine::toString(b);
}

// Angles are in degrees. In the gimbal lock rows y and z of readBack are filler, because the test
// compares x alone there.
struct EulerCase {
    Vector3 in;
    Vector3 readBack;
    bool exact;  // false: gimbal lock, only the rotation itself must match
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, ReadsBackInZeroTo360AndDescribesTheSameRotation) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::euler(c.in);
    Vector3 e = q.eulerAngles();
    // The range is half open: -10 has to come back as 350, and 720.5 as 0.5.
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    // With x at 90 or 270, y and z turn about the same axis, so many pairs of them describe one
    // rotation and no single pair can be demanded. For example {90, 30, 40} is the same rotation
    // as {90, 350, 0}.
    if (c.exact) {
        expectNear(e, c.readBack, 2e-2f);
    } else {
        EXPECT_NEAR(e.x, c.readBack.x, 2e-3f);
    }
    // The round trip holds for both kinds of row. Under gimbal lock it is the check that covers y
    // and z: whatever split was read back must rebuild q.
    EXPECT_LT(Quaternion::angle(Quaternion::euler(e), q), 0.05f) << engine::toString(e);
}

// The row with x = 120 shows that x is read back within 90 degrees of level: 180 - 120 = 60, with
// y and z each turned by 180 to make up for it. The rows at 89 and 89.9 sit close to gimbal lock
// but must still give back all three angles.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}, true}, EulerCase{{30, 45, 60}, {30, 45, 60}, true},
                      EulerCase{{350, 10, 0}, {350, 10, 0}, true}, EulerCase{{-10, -90, -45}, {350, 270, 315}, true},
                      EulerCase{{0, 720.5f, 0}, {0, 0.5f, 0}, true}, EulerCase{{0, 359.9f, 0}, {0, 359.9f, 0}, true},
                      EulerCase{{0, 0, 180}, {0, 0, 180}, true}, EulerCase{{45, 0, 0}, {45, 0, 0}, true},
                      EulerCase{{89, 20, 0}, {89, 20, 0}, true}, EulerCase{{89.9f, 20, 10}, {89.9f, 20, 10}, true},
                      EulerCase{{90, 0, 0}, {90, 0, 0}, false}, EulerCase{{90, 30, 40}, {90, 0, 0}, false},
                      EulerCase{{-90, 30, 40}, {270, 0, 0}, false}, EulerCase{{120, 0, 0}, {60, 180, 180}, true}));

struct RotateCase {
    Vector3 euler;
    Vector3 v;
    Vector3 expected;
};

class EulerOrderTest : public ::testing::TestWithParam<RotateCase> {};

// In a product the rightmost rotation acts first, so y * x * z turns the vector about z, then x,
// then y. Rows with one angle can't tell the orders apart, but {90, 90, 90} can: the reverse order
// would take right to back, back to up and up to left, not to right.
TEST_P(EulerOrderTest, AppliesZThenXThenY) {
    const RotateCase& c = GetParam();
    expectNear(Quaternion::euler(c.euler) * c.v, c.expected);
    // The same as composing the three axis rotations by hand.
    Quaternion byHand = Quaternion::angleAxis(c.euler.y, Vector3::up()) *
                        Quaternion::angleAxis(c.euler.x, Vector3::right()) *
                        Quaternion::angleAxis(c.euler.z, Vector3::forward());
    expectNear(byHand * c.v, c.expected);
}

// Left-handed, y up: +90 about y turns forward (z) to right (x); +90 about x turns forward to down;
// +90 about z turns right to up.
INSTANTIATE_TEST_SUITE_P(Vectors, EulerOrderTest,
                         ::testing::Values(RotateCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           RotateCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           RotateCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // z first: right -> up, then x 90: up -> forward, then y 90: forward -> right
                                           RotateCase{{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
                                           // z 90: right -> up; x 0; y 90: up stays up
                                           RotateCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // z 90: up -> left, which x and y (0) then leave alone
                                           RotateCase{{90, 0, 90}, {0, 1, 0}, {-1, 0, 0}}));

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUp) {
    // Several directions are not unit length, so results are compared with the normalized one. In
    // the last two pairs forward is parallel to up, which leaves the roll open.
    const std::vector<std::pair<Vector3, Vector3>> cases{
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
        {{-3, 0.5f, 2}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, -2, 0}, {0, 1, 0}}};
    for (auto& [fwd, up] : cases) {
        Quaternion q = Quaternion::lookRotation(fwd, up);
        expectNear(q * Vector3::forward(), fwd.normalized());
        Vector3 qu = q * Vector3::up();
        EXPECT_NEAR(Vector3::dot(qu, fwd.normalized()), 0.0f, 1e-4f);
        // Up can't be kept exactly when forward is tilted; it just must not flip. For {1, 1, 1}
        // the dot product is about 0.816. With parallel vectors the cross product is zero, no side
        // counts as up, and the right angle to forward is all that is checked.
        if (Vector3::cross(up, fwd).magnitude() > 1e-3f) {
            EXPECT_GT(Vector3::dot(qu, up), 0.0f) << engine::toString(fwd);
        }
        // Only a unit quaternion turns a vector without changing its length.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    }
    // A zero vector has no direction to look in, so the result is exactly the identity.
    EXPECT_EQ(Quaternion::lookRotation({0, 0, 0}), Quaternion::identity());
}

TEST(QuaternionTest, SlerpHitsItsEndsAndTheMiddleOnTheShortArc) {
    Quaternion a = Quaternion::euler(0, 0, 0);
    Quaternion b = Quaternion::euler(0, 90, 0);
    EXPECT_LT(Quaternion::angle(Quaternion::slerp(a, b, 0), a), 1e-3f);
    EXPECT_LT(Quaternion::angle(Quaternion::slerp(a, b, 1), b), 1e-3f);
    EXPECT_LT(Quaternion::angle(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0)), 1e-2f);
    EXPECT_LT(Quaternion::angle(Quaternion::slerp(a, b, 2.0f), b), 1e-3f);   // clamped
    EXPECT_LT(Quaternion::angle(Quaternion::slerp(a, b, -1.0f), a), 1e-3f);  // clamped
    // b and -b are the same rotation: the short way from a to 350 degrees is through 355, not 175.
    Quaternion c = Quaternion::euler(0, 350, 0);
    Quaternion negC{-c.x, -c.y, -c.z, -c.w};
    EXPECT_LT(Quaternion::angle(Quaternion::slerp(a, negC, 0.5f), Quaternion::euler(0, 355, 0)), 1e-2f);
    // Nearly equal rotations take the linear path without dividing by ~0.
    Quaternion d = Quaternion::euler(0, 0.01f, 0);
    // Half of 0.01 degrees is about 8.7e-5 radians, whose cosine rounds to 1 in a float. An arc
    // taken from it would be 0, and dividing by its sine would give NaN.
    Quaternion mid = Quaternion::slerp(a, d, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    EXPECT_LT(Quaternion::angle(mid, a), 0.02f);
}

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 90, 0)), 90.0f, 1e-2f);
    // The angle is the shorter way round, across zero: 20, not 340.
    EXPECT_NEAR(Quaternion::angle(Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0)), 20.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(180, 0, 0)), 180.0f, 1e-2f);
    // Exactly 0 is demanded, although the dot product of equal rotations can round to just beside
    // 1. One float step below 1 would already give about 0.04 degrees through acos, and a value
    // above 1 would give NaN.
    EXPECT_EQ(Quaternion::angle(Quaternion::euler(30, 40, 50), Quaternion::euler(30, 40, 50)), 0.0f);
}

TEST(Vector3Test, AngleBetweenVectors) {
    struct Case {
        Vector3 a, b;
        float deg;
    };
    // Length must not matter: vectors of 1e-4 still count as having a direction, and {2, 2, 2}
    // against {4, 4, 4} gives 0 even if the cosine rounds above 1. With a zero vector the angle is
    // 0 by convention.
    const std::vector<Case> cases{{{1, 0, 0}, {0, 1, 0}, 90},  {{1, 0, 0}, {1, 0, 0}, 0},  {{1, 0, 0}, {-1, 0, 0}, 180},
                                  {{1, 1, 0}, {1, 0, 0}, 45},  {{0, 0, 0}, {1, 0, 0}, 0},  {{3, 0, 0}, {0, 0, 0.001f}, 90},
                                  {{2, 2, 2}, {4, 4, 4}, 0},   {{1e-4f, 0, 0}, {0, 1e-4f, 0}, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::angle(c.a, c.b), c.deg, 1e-2f) << engine::toString(c.a) << engine::toString(c.b);
}

TEST(Vector3Test, BasicOperations) {
    expectNear(Vector3::cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    expectNear(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0});
    // A zero vector stays zero instead of being divided by its length.
    expectNear(Vector3(0, 0, 0).normalized(), {0, 0, 0});
    // The fraction is clamped to 1; unclamped, 1.5 would give 15.
    expectNear(Vector3::lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
    expectNear(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectNear(Vector3::moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(Vector3::distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(MathfTest, ScalarHelpers) {
    EXPECT_FLOAT_EQ(engine::mathf::repeat(370, 360), 10);
    // A plain remainder would keep the sign and give -10; repeat adds a full turn to land in [0,
    // 360).
    EXPECT_FLOAT_EQ(engine::mathf::repeat(-10, 360), 350);
    // The signed shortest turn: 10 - 350 = -340 wraps to 20. The exact half turn below comes out
    // as +180.
    EXPECT_FLOAT_EQ(engine::mathf::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::mathf::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(engine::mathf::deltaAngle(0, 180), 180);
    // The result is not wrapped: 350 + 20 * 0.5 = 360, not 0.
    EXPECT_FLOAT_EQ(engine::mathf::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(engine::mathf::moveTowards(0, 10, 4), 4);
    // The step is a distance, taken towards the target in either direction and cut short at it, as
    // the next line shows.
    EXPECT_FLOAT_EQ(engine::mathf::moveTowards(10, 0, 4), 6);
    EXPECT_FLOAT_EQ(engine::mathf::moveTowards(0, 1, 4), 1);
    EXPECT_FLOAT_EQ(engine::mathf::clamp01(-1), 0);
    EXPECT_EQ(engine::mathf::clampInt(12, 0, 10), 10);
    EXPECT_TRUE(engine::mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(engine::mathf::approximately(1.0f, 1.001f));
}

}  // namespace
