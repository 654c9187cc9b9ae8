// Transforms: local and world pose under rotated and scaled parents, re-parenting with and without
// keeping the world pose, refusing loops, the hierarchy queries, and the watchers told of moves.

#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testsupport::EngineTest;

// Compares axis by axis within an absolute tolerance. The checks are EXPECTs, so every axis that
// is off gets reported, each with both whole vectors.
void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << engine::toString(a) << " vs " << engine::toString(b);
    EXPECT_NEAR(a.y, b.y, tol) << engine::toString(a) << " vs " << engine::toString(b);
    EXPECT_NEAR(a.z, b.z, tol) << engine::toString(a) << " vs " << engine::toString(b);
}

class TransformTest : public EngineTest {
protected:
    // Attaches with worldPositionStays false, so the child's local pose is left as created and a
    // test can set local values without first undoing an adjustment.
    Transform& make(const std::string& name, Transform* parent = nullptr) {
        engine::GameObject* g = eng.createObject(name);
        if (parent) g->transform().setParent(parent, false);
        return g->transform();
    }
};

struct PoseCase {
    const char* name;
    Vector3 parentPos;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    // Scale applies first, then rotation, then position. In "scaled_then_turned" the child's
    // (1,0,0) is scaled to (2,0,0), turned by 90 degrees about y to (0,0,-2), and moved by (1,0,0)
    // to (1,0,-2).
    Vector3 childWorld;
};

class WorldPoseTest : public TransformTest, public ::testing::WithParamInterface<PoseCase> {};

// Checks one pose four ways: the child's world position, the parent's point transform, its
// inverse, and the world setter, which must solve back to the local position it started from.
TEST_P(WorldPoseTest, WorldPositionComesThroughTheParentsPose) {
    const PoseCase& c = GetParam();
    Transform& p = make("P");
    p.setLocalPosition(c.parentPos);
    p.setLocalEulerAngles(c.parentEuler);
    p.setLocalScale(c.parentScale);
    Transform& ch = make("C", &p);
    ch.setLocalPosition(c.childLocal);
    expectNear(ch.position(), c.childWorld);
    expectNear(p.transformPoint(c.childLocal), c.childWorld);
    expectNear(p.inverseTransformPoint(c.childWorld), c.childLocal);
    // Setting the world position back gives the same local position.
    ch.setPosition(c.childWorld + Vector3(0, 0, 0));
    expectNear(ch.localPosition, c.childLocal);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, WorldPoseTest,
    ::testing::Values(PoseCase{"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
                      PoseCase{"moved", {10, 0, -5}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, -2}},
                      PoseCase{"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
                      PoseCase{"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
                      PoseCase{"scaled_then_turned", {1, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {1, 0, -2}},
                      PoseCase{"all", {5, 5, 5}, {90, 0, 0}, {1, 2, 1}, {0, 0, 3}, {5, 2, 5}}),
    testsupport::CaseName());

// Uses turns about y only, so the angles simply add up: 90 + 45 = 135. Scales multiply axis by
// axis, 2 * 3 = 6 on y.
TEST_F(TransformTest, WorldRotationAndScaleComposeDownTheChain) {
    Transform& a = make("A");
    Transform& b = make("B", &a);
    Transform& c = make("C", &b);
    a.setLocalEulerAngles({0, 90, 0});
    b.setLocalEulerAngles({0, 45, 0});
    a.setLocalScale({2, 2, 2});
    b.setLocalScale({1, 3, 1});
    b.setLocalPosition({0, 0, 1});
    c.setLocalPosition({0, 1, 0});
    EXPECT_NEAR(c.eulerAngles().y, 135.0f, 1e-3f);
    expectNear(c.lossyScale(), {2, 6, 2});
    // A's scale makes (0,0,1) into (0,0,2), and its turn carries that onto x.
    expectNear(b.position(), {2, 0, 0});
    // C's (0,1,0) is tripled by B and moved to (0,3,1), then doubled by A to (0,6,2) and turned to
    // (2,6,0).
    expectNear(c.position(), {2, 6, 0});
    expectNear(c.forward(), Quaternion::euler(0, 135, 0) * Vector3::forward());
    c.setRotation(Quaternion::identity());
    EXPECT_LT(Quaternion::angle(c.rotation(), Quaternion::identity()), 1e-3f);
    // To face the world's way under parents turned by 135, the child needs -135 locally, which is
    // reported as 225.
    EXPECT_NEAR(c.localEulerAngles().y, 225.0f, 1e-3f);
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    // With the world pose kept, the child at (10,0,2) is (0,0,2) away from the new parent. Undoing
    // the parent's turn gives (-2,0,0), and halving for its scale gives (-1,0,0). With the local
    // pose kept, the numbers do not change.
    Vector3 local;  // the child's local position under the new parent
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

// Whichever pose is kept, the other one has to change: the world scale stays 1 in the first mode
// and becomes the parent's 2 in the second. The links in the hierarchy must come out the same in
// both.
TEST_P(ReparentTest, KeepsTheWorldPoseOrTheLocalOne) {
    const ReparentCase& c = GetParam();
    Transform& np = make("NewParent");
    np.setLocalPosition({10, 0, 0});
    np.setLocalEulerAngles({0, 90, 0});
    np.setLocalScale({2, 2, 2});
    Transform& ch = make("Child");
    ch.setLocalPosition({10, 0, 2});
    ch.setLocalEulerAngles({0, 90, 0});
    ASSERT_TRUE(ch.setParent(&np, c.worldPositionStays));
    expectNear(ch.localPosition, c.local);
    if (c.worldPositionStays) {
        expectNear(ch.position(), {10, 0, 2});
        EXPECT_LT(Quaternion::angle(ch.rotation(), Quaternion::euler(0, 90, 0)), 1e-2f);
        expectNear(ch.lossyScale(), {1, 1, 1});
    } else {
        EXPECT_LT(Quaternion::angle(ch.localRotation, Quaternion::euler(0, 90, 0)), 1e-2f);
        expectNear(ch.lossyScale(), {2, 2, 2});
    }
    EXPECT_EQ(np.childCount(), 1);
    EXPECT_EQ(ch.siblingIndex(), 0);
    EXPECT_EQ(ch.gameObject().path(), "NewParent/Child");
}

INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{"world_pose_stays", true, {-1, 0, 0}},
                                           ReparentCase{"local_pose_stays", false, {10, 0, 2}}),
                         testsupport::CaseName());

// A refused call returns false and must leave the tree as it was, so the parents are checked after
// the three refusals. The later steps build on each other's child order.
TEST_F(TransformTest, RefusesAParentInsideItsOwnSubtree) {
    Transform& a = make("A");
    Transform& b = make("B", &a);
    Transform& c = make("C", &b);
    EXPECT_FALSE(a.setParent(&c));
    EXPECT_FALSE(a.setParent(&a));
    EXPECT_FALSE(b.setParent(&c));
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_TRUE(c.setParent(&a));
    // Setting the current parent again succeeds without adding the child a second time, as the
    // count of 2 shows.
    EXPECT_TRUE(c.setParent(&a));  // already there
    EXPECT_EQ(a.childCount(), 2);
    EXPECT_EQ(a.getChild(1), &c);
    // C joined after B, so it comes second; once B leaves, C moves up to index 0.
    EXPECT_EQ(c.siblingIndex(), 1);
    EXPECT_TRUE(b.setParent(nullptr));
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(a.getChild(0), &c);
    // An index outside the children gives null, below zero as well as past the end.
    EXPECT_EQ(a.getChild(-1), nullptr);
    EXPECT_EQ(a.getChild(1), nullptr);
    EXPECT_EQ(c.root(), &a);
    EXPECT_TRUE(c.isChildOf(&a));
    EXPECT_FALSE(a.isChildOf(&c));
}

// The child's own active flag is never touched. It goes inactive through its parent alone, and so
// comes back by itself when detached.
TEST_F(TransformTest, ReparentingUpdatesTheActiveStateAndFinds) {
    Transform& off = make("Off");
    off.gameObject().setActive(false);
    Transform& ch = make("Kid");
    ch.gameObject().addComponent<TestRecorder>();
    // Drops whatever adding the component has logged, so that the next check sees only what
    // re-parenting causes.
    testsupport::journal().clear();
    ch.setParent(&off);
    EXPECT_FALSE(ch.gameObject().activeInHierarchy());
    EXPECT_EQ(testsupport::journal().all(), std::vector<std::string>{"Kid.OnDisable"});
    // The plain find passes over inactive objects, so the object has to be reached through the
    // other lookup, here by its full path.
    EXPECT_EQ(eng.find("Kid"), nullptr);
    EXPECT_EQ(eng.findIncludingInactive("Off/Kid"), &ch.gameObject());
    ch.setParent(nullptr);
    EXPECT_TRUE(ch.gameObject().activeInHierarchy());
    EXPECT_EQ(eng.find("Kid"), &ch.gameObject());
}

TEST_F(TransformTest, FindWalksChildPathsByName) {
    Transform& root = make("Root");
    Transform& body = make("Body", &root);
    Transform& wheel = make("Wheel", &body);
    make("Wheel", &root);
    EXPECT_EQ(root.find("Body/Wheel"), &wheel);
    EXPECT_EQ(root.find("Body"), &body);
    // A single name matches direct children only. A search through the whole subtree could have
    // stopped at Body's Wheel, which is why there are two of that name.
    EXPECT_EQ(root.find("Wheel"), root.getChild(1));
    EXPECT_EQ(root.find("Nope"), nullptr);
    // A trailing slash is not ignored: the path does not fall back to Body.
    EXPECT_EQ(root.find("Body/"), nullptr);
    EXPECT_EQ(root.find(""), nullptr);
}

// Each step starts from the pose the one before it left, so moving or removing a step changes the
// numbers expected after it.
TEST_F(TransformTest, MovesAndTurns) {
    Transform& t = make("T");
    t.setLocalEulerAngles({0, 90, 0});
    t.translate({0, 0, 1});  // local forward is world right
    expectNear(t.position(), {1, 0, 0});
    // The second argument selects world axes, so the step goes along z despite the turn: (1,0,0)
    // becomes (1,0,1).
    t.translate({0, 0, 1}, true);
    expectNear(t.position(), {1, 0, 1});
    t.rotate({0, 90, 0});
    EXPECT_NEAR(t.eulerAngles().y, 180.0f, 1e-3f);
    t.lookAt({1, 0, 5});
    expectNear(t.forward(), {0, 0, 1});
    t.lookAt(t.position());  // no direction: unchanged
    expectNear(t.forward(), {0, 0, 1});
    // The offset from the pivot is (1,0,0). A turn of 90 degrees makes it (0,0,-1), which puts the
    // transform at the origin, and the facing turns along with it.
    t.rotateAround({0, 0, 1}, Vector3::up(), 90);
    expectNear(t.position(), {0, 0, 0});
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.inverseTransformDirection(t.transformDirection({0, 1, 2})), {0, 1, 2});
}

// No local x can reach a world x of 5 through a scale of 0, so the inverse would divide by zero.
// The test rules out NaN, which would spread into everything computed from it, but asks for no
// particular value.
TEST_F(TransformTest, AZeroScaleDoesNotProduceNaN) {
    Transform& p = make("P");
    p.setLocalScale({0, 1, 1});
    Transform& c = make("C", &p);
    c.setPosition({5, 5, 5});
    EXPECT_FALSE(std::isnan(c.localPosition.x));
    // Keeping the world pose while detaching recomputes the local scale, the other place where the
    // zero enters.
    c.setParent(nullptr, true);
    EXPECT_FALSE(std::isnan(c.localScale.x));
}

/// Counts what it is told, by transform name.
struct Told : Transform::Watcher {
    std::map<std::string, int> times;
    // A name not seen before starts at 0 in the map, so the first call makes it 1.
    void transformChanged(Transform& t) override { ++times[t.gameObject().name]; }
};

// The watcher sits on the leaf alone, and changes are made on the leaf and on its ancestors. The
// totals run on through the table, so the order of the steps matters, and each effective change
// must be told exactly once.
TEST_F(TransformTest, AWatcherHearsOfEveryMoveAboveOrOnItsTransform) {
    Transform& oldParent = make("Old");
    Transform& newParent = make("New");
    Transform& mid = make("Mid", &oldParent);
    Transform& leaf = make("Leaf", &mid);
    Told told;
    // The watcher is a local object, while the engine belongs to the fixture and outlives it. The
    // last step clears the pointer again before the watcher goes away.
    leaf.setWatcher(&told);
    struct Step {
        const char* what;
        std::function<void()> act;
        int heard;  // times the leaf's watcher is told, in total, after the step
    };
    // A layer change counts like a move, but setting the layer it already has is not told. After
    // Mid changes parent, Old is no longer above the leaf and New is, so only New's changes add to
    // the total.
    const Step steps[] = {
        {"own position", [&] { leaf.setLocalPosition({1, 0, 0}); }, 1},
        {"own rotation", [&] { leaf.setLocalEulerAngles({0, 90, 0}); }, 2},
        {"own scale", [&] { leaf.setLocalScale({2, 2, 2}); }, 3},
        {"world setters", [&] { leaf.setPosition({0, 1, 0}); }, 4},
        {"grandparent moves", [&] { oldParent.translate({0, 0, 1}); }, 5},
        {"layer", [&] { leaf.gameObject().setLayer(3); }, 6},
        {"the same layer again", [&] { leaf.gameObject().setLayer(3); }, 6},
        {"a new parent", [&] { mid.setParent(&newParent, false); }, 7},
        {"the old grandparent no longer counts", [&] { oldParent.translate({0, 0, 1}); }, 7},
        {"the new one does", [&] { newParent.setLocalScale({3, 3, 3}); }, 8},
        {"watching stops", [&] { leaf.setWatcher(nullptr); newParent.translate({1, 0, 0}); leaf.translate({1, 0, 0}); }, 8},
    };
    for (const Step& s : steps) {
        // Adds the step's text to any failure below, since all steps fail on the same line.
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(told.times["Leaf"], s.heard);
    }
    // The lookups in the loop use only "Leaf", so a second entry could come only from a call
    // naming another transform, such as the ancestor that moved.
    EXPECT_EQ(told.times.size(), 1u) << "only the watched transform is named";
}

}  // namespace
