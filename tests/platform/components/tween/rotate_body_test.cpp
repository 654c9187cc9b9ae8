/*
 * Moves one object by body rotations, named clips and waypoint paths, and checks its pose after
 * chosen numbers of frames. The fixture creates the object, a test starts the motion on it, and
 * the motion advances only as the test runs frames. The rotation tests also follow the handle and
 * count completion callbacks, so that the exact last frame and a silent end can be told apart.
 */
#include <gtest/gtest.h>

#include "platform/components/tween/animation.h"
#include "platform/components/tween/tween_path.h"
#include "platform/components/tween/tweener.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace tween = engine::tween;

class RotateBodyTest : public testsupport::EngineTest {
protected:
    // Frames of 1/60 s; the turn below lasts 60 of them.
    void run(int n) { frames(n); }
    // Created in a member initializer, which works because the base fixture and its engine are
    // constructed first.
    engine::GameObject* body = eng.createObject("Body");
};

struct TurnCase {
    const char* name;
    Vector3 delta;
    Vector3 start;
    // The angle has no sign and peaks at 180: a quarter of 720 gives 180, and a quarter of -360
    // gives 90.
    float quarterAngle;  // degrees between the start pose and the pose a quarter of the way in
};

class RotateBodyTurns : public RotateBodyTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateBodyTurns, SweepsEveryDegreeAndEndsWhereTheTurnSays) {
    const TurnCase& c = GetParam();
    body->transform().setEulerAngles(c.start);
    const Quaternion from = body->transform().rotation();
    int completions = 0;
    tween::Options o;
    o.ease = tween::Ease::Linear;
    o.onComplete = [&] { ++completions; };
    tween::TweenHandle h = tween::rotateBodyBy(*body, c.delta, 1.0f, o);
    run(15);
    EXPECT_NEAR(Quaternion::angle(from, body->transform().rotation()), c.quarterAngle, 0.5f);
    // 15 + 44 makes 59 frames, one short of the full second, so the turn must still be running.
    run(44);
    EXPECT_TRUE(h.isRunning());
    EXPECT_EQ(completions, 0);
    run(1);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(completions, 1);
    // For whole flips this pose equals the start pose, so the end check cannot tell a full turn
    // from no turn. The check a quarter of the way in covers that.
    const Quaternion end = Quaternion::euler(c.start + c.delta);
    EXPECT_LT(Quaternion::angle(end, body->transform().rotation()), 0.05f);
    run(5);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotateBodyTurns,
                         ::testing::Values(TurnCase{"TwoFlips", {720, 0, 0}, {0, 30, 0}, 180},
                                           TurnCase{"OneFlip", {360, 0, 0}, {0, 0, 0}, 90},
                                           TurnCase{"HalfTurnAboutUp", {0, 180, 0}, {0, 0, 0}, 45},
                                           TurnCase{"BackFlip", {-360, 0, 0}, {0, 90, 0}, 90}),
                         testsupport::CaseName());

TEST_F(RotateBodyTest, ADestroyedBodyEndsTheTurnQuietly) {
    int completions = 0;
    tween::Options o;
    o.onComplete = [&] { ++completions; };
    tween::TweenHandle h = tween::rotateBodyBy(*body, {720, 0, 0}, 0.5f, o);
    run(5);
    eng.destroy(body);
    // The turn would have needed 30 frames, so its normal end lies well inside these 60.
    run(60);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(completions, 0);
    h.kill();  // harmless on a gone tween
}

TEST_F(RotateBodyTest, AnimationPlaysNamedClipsAtTheirOwnSpeed) {
    body->transform().setLocalPosition({0, 2, 0});
    auto* anim = body->addComponent<tween::Animation>();
    anim->clips = {{"UpDownAnim", 1, true, true, {0, 1, 0}, {}}};
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_TRUE(anim->Play("UpDownAnim"));
    anim->setSpeed("UpDownAnim", 0.25f);
    run(120);  // 2 s at a quarter speed: half the way up
    EXPECT_NEAR(body->transform().localPosition.y, 2.5f, 0.01f);
    run(240);  // 4 s more: 1.5 clip lengths, back and forth, half way again
    EXPECT_NEAR(body->transform().localPosition.y, 2.5f, 0.01f);
}

TEST_F(RotateBodyTest, PathRunsAtAnEvenSpeedThroughItsPoints) {
    auto* path = body->addComponent<tween::TweenPath>();
    // The legs measure 10 and 30 from the body at the origin, 40 in all. A quarter of that reaches
    // the corner, and half lies 10 along the second leg.
    path->wayPoints = {{10, 0, 0}, {10, 0, 30}};
    path->duration = 4;
    EXPECT_LT(Vector3::distance(path->pointAt(0.25f), {10, 0, 0}), 1e-4f);
    EXPECT_LT(Vector3::distance(path->pointAt(0.5f), {10, 0, 10}), 1e-4f);
    path->PlayForward();
    run(120);
    EXPECT_LT(Vector3::distance(body->transform().position(), {10, 0, 10}), 0.05f);
    // 250 frames in total, past the 240 that four seconds take.
    run(130);
    EXPECT_FALSE(path->isPlaying());
    EXPECT_LT(Vector3::distance(body->transform().position(), {10, 0, 30}), 1e-4f);
    path->PlayForward();  // at the end: nothing to do
    EXPECT_FALSE(path->isPlaying());
}

}  // namespace
