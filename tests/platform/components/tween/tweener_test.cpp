/*
 * Checks the easing curves by themselves, then the tweens that apply them to an object's position
 * and heading. The tween tests share a fixture that creates the moved object on demand; they start
 * a tween, run frames of 1/60 s and compare the object with the eased value due at that moment.
 * Frame counts are chosen to stop just before and exactly on the end, because landing, completion
 * and removal from the tweener must fall on the same frame.
 */
#include "platform/components/tween/tweener.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;
namespace tween = engine::tween;

struct EaseCase {
    const char* name;
    tween::Ease ease;
    float mid;  // value at 0.5
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, RunsFromZeroToOneAndClampsOutside) {
    const tween::Ease e = GetParam().ease;
    EXPECT_EQ(tween::evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(tween::evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(tween::evaluate(e, -2.0f), 0.0f);
    EXPECT_EQ(tween::evaluate(e, 3.0f), 1.0f);
    EXPECT_NEAR(tween::evaluate(e, 0.5f), GetParam().mid, 1e-5f);
    float last = 0;
    for (int i = 1; i <= 100; ++i) {  // never runs backwards
        const float v = tween::evaluate(e, i / 100.0f);
        EXPECT_GE(v, last);
        last = v;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{"Linear", tween::Ease::Linear, 0.5f},
                                           EaseCase{"InOutSine", tween::Ease::InOutSine, 0.5f},
                                           EaseCase{"OutQuad", tween::Ease::OutQuad, 0.75f},
                                           EaseCase{"InOutQuad", tween::Ease::InOutQuad, 0.5f}),
                         testsupport::CaseName{});

TEST(EaseDefault, IsTheSineEaseInOut) {
    EXPECT_EQ(tween::kDefaultEase, tween::Ease::InOutSine);
    // The sine curve gives (1 - cos(45 degrees)) / 2 = (1 - 0.7071068) / 2, well below the 0.25 a
    // linear ease would give.
    EXPECT_NEAR(tween::evaluate(tween::kDefaultEase, 0.25f), 0.1464466f, 1e-5f);  // slow start
}

class TweenTest : public testsupport::EngineTest {
protected:
    // Creates the object on first use, so a test can spawn another object ahead of it and so
    // control which one updates first.
    engine::GameObject& mover() {
        if (!go_) go_ = eng.createObject("Mover");
        return *go_;
    }
    // Null until mover() is first called.
    engine::GameObject* go_ = nullptr;
};

TEST_F(TweenTest, MoveLandsExactlyOnTheTargetAfterTheDurationAndPassesTheEasedPointsOnTheWay) {
    mover().transform().setPosition({0, 0, 0});
    int completions = 0;
    tween::Options o;
    o.onComplete = [&] { ++completions; };
    tween::moveTo(mover(), {10, 0, -4}, 1.0f, o);
    frames(15);  // 0.25 s: time counts from the call
    EXPECT_NEAR(mover().transform().position().x, 10 * 0.1464466f, 1e-3f);
    frames(15);  // 0.5 s
    EXPECT_NEAR(mover().transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(mover().transform().position().z, -2.0f, 1e-3f);
    frames(29);
    // 59 frames have run, so the object must be close to the target but not on it.
    EXPECT_NE(mover().transform().position(), (Vector3{10, 0, -4}));
    EXPECT_EQ(completions, 0);
    frames(1);  // 1 s
    // Compared without a tolerance: the last step has to set the target itself, not a sum of
    // rounded steps.
    EXPECT_EQ(mover().transform().position(), (Vector3{10, 0, -4}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween::tweenerOf(mover()).runningCount(), 0);
    frames(10);
    EXPECT_EQ(completions, 1);
}

struct TurnCase {
    const char* name;
    float fromY, toY;
    // Read back in the range 0 to 360. From 10 to 330 the short way is -40, so half way is -10,
    // which reads as 350.
    float midY;  // heading half way
};

class TweenRotate : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenRotate, TurnsTheShortestWay) {
    mover().transform().setEulerAngles({0, GetParam().fromY, 0});
    tween::rotateTo(mover(), {0, GetParam().toY, 0}, 1.0f);
    frames(30);  // 0.5 s
    EXPECT_NEAR(mover().transform().eulerAngles().y, GetParam().midY, 0.05f);
    frames(30);
    // Compares rotations and not headings, since a target of -60 reads back as 300 though the pose
    // is the same.
    EXPECT_NEAR(engine::Quaternion::angle(mover().transform().rotation(), engine::Quaternion::euler(0, GetParam().toY, 0)),
                0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Headings, TweenRotate,
                         ::testing::Values(TurnCase{"AcrossZero", 350, 10, 0}, TurnCase{"AcrossZeroBack", 10, 330, 350},
                                           TurnCase{"Plain", 0, 90, 45}, TurnCase{"NegativeTarget", 0, -60, 330}),
                         testsupport::CaseName{});

struct ClockCase {
    const char* name;
    bool unscaled;
    bool moves;  // at time scale 0
};

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesRun) {
    tween::Options o;
    o.unscaledTime = GetParam().unscaled;
    tween::moveTo(mover(), {6, 0, 0}, 1.0f, o);
    // Set after the tween has started, so the scale must be applied on every frame and not just
    // captured at the start.
    eng.time().timeScale = 0;
    frames(40);
    EXPECT_EQ(mover().transform().position().x > 0.0f, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{"Scaled", false, false}, ClockCase{"Unscaled", true, true}),
                         testsupport::CaseName{});

TEST_F(TweenTest, SnappingRoundsEveryStepAndAZeroDurationLandsAtOnce) {
    tween::Options o;
    o.snapping = true;
    o.ease = tween::Ease::Linear;
    tween::moveTo(mover(), {10, 0, 0}, 1.0f, o);
    frames(20);  // a third of the way: 3.33 rounds to 3
    EXPECT_EQ(mover().transform().position().x, 3.0f);
    int done = 0;
    tween::Options now;
    now.onComplete = [&] { ++done; };
    // Ends the unfinished snapped move, so that the next one is alone in setting the position.
    tween::killTweens(mover());
    tween::moveTo(mover(), {-2, 1, 0}, 0.0f, now);
    // No frame has run since the call, so both the landing and the callback must happen inside
    // moveTo.
    EXPECT_EQ(mover().transform().position(), (Vector3{-2, 1, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameCountsFromTheNextFrameWhateverTheUpdateOrder) {
    // The starter updates before the mover's tweener, so without care the tween would take the time of
    // the frame that was already under way when it was started.
    TestRecorder& starter = spawn("Starter");
    tween::tweenerOf(mover());  // the tweener exists already and updates after the starter
    bool started = false;
    starter.hooks["Update"] = [&](TestRecorder&) {
        // The hook runs on every update; without this guard a new tween would start each frame and
        // the timing below would mean nothing.
        if (started) return;
        started = true;
        tween::Options o;
        o.ease = tween::Ease::Linear;
        tween::moveTo(mover(), {6, 0, 0}, 1.0f, o);
    };
    frames(1);
    EXPECT_EQ(mover().transform().position().x, 0.0f);
    // These are the tween's own first 30 frames, half a second: 6 * 0.5 = 3. Had the starting
    // frame counted, x would be 3.1.
    frames(30);
    EXPECT_NEAR(mover().transform().position().x, 3.0f, 1e-4f);
    frames(29);
    EXPECT_LT(mover().transform().position().x, 6.0f);
    // Frame 61 of the engine but frame 60 of the tween, which is where it must land.
    frames(1);
    EXPECT_EQ(mover().transform().position().x, 6.0f);
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsWithoutItsCallback) {
    bool called = false;
    tween::Options o;
    o.onComplete = [&] { called = true; };
    const tween::TweenId id = tween::moveTo(mover(), {4, 0, 0}, 1.0f, o);
    frames(30);
    tween::tweenerOf(mover()).kill(id);
    const float x = mover().transform().position().x;
    // Runs past the moment the tween would have ended, so a kill that merely delayed it would show
    // up as movement or a callback.
    frames(60);
    EXPECT_EQ(mover().transform().position().x, x);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tween::tweenerOf(mover()).isRunning(id));
}

}  // namespace
