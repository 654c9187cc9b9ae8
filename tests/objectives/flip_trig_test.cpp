/*
 * Checks a ramp that turns the bike through flips or a given rotation while the rider's control is
 * suspended. Entering the ramp switches the bike controller off, tells the camera a flip is
 * running and starts a tween on the bike; the end of the tween hands control back. The ramp also
 * plays a jump sound through the bike's own audio source and restores its clip afterwards.
 */
#include "objectives/flip_trig.h"

#include <gtest/gtest.h>

#include "objective_world.h"
#include "platform/components/audio/audio_source.h"
#include "platform/components/kits/bike_camera.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/physics/rigidbody.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class FlipTrigTest : public testsupport::ObjectiveWorld {
protected:
    void SetUp() override {
        controls = bike->addComponent<BikeController>();
        body = bike->addComponent<engine::Rigidbody>();
        body->useGravity = false;
        bike->addComponent<engine::AudioSource>();
        engine::GameObject* rig = eng.createObject("CameraRig");
        camera = rig->addComponent<BikeCamera>();
        controller->cameraObj = rig;
        ramp = volume<FlipTrig>("FlipRamp");
        ramp->speedOfFlips = 1;
        ramp->jumpClips = {std::make_shared<engine::AudioClip>("jump", 0.5f)};
        // Gives the ramp time to find the bike by itself; an entry sent before that would have no
        // bike to turn.
        run(0.3f);
        ASSERT_EQ(ramp->bikeBody.get(), bike);
        bike->transform().setEulerAngles({0, 40, 0});
    }
    BikeController* controls = nullptr;
    engine::Rigidbody* body = nullptr;
    BikeCamera* camera = nullptr;
    FlipTrig* ramp = nullptr;
};

struct FlipCase {
    const char* name;
    int flips;
    bool isV3;
    Vector3 dim;
    float quarterAngle;  // degrees turned a quarter of the way in (eased: 14.6 % of the turn)
};

class FlipTrigTurns : public FlipTrigTest, public ::testing::WithParamInterface<FlipCase> {};

// With speedOfFlips at 1 the turn takes about 1 s, so 0.25 s is a quarter of the way in. Two flips
// are 720 degrees, and 14.6 % of that is 105; a half turn gives 26.3. At 1.05 s the turn is over
// and control must be back.
TEST_P(FlipTrigTurns, TurnsThroughTheWholeTurnAndGivesControlBack) {
    const FlipCase& c = GetParam();
    ramp->flipsCounts = c.flips;
    ramp->isV3 = c.isV3;
    ramp->flipDim = c.dim;
    const Quaternion start = bike->transform().rotation();
    enter(*bike, ramp->gameObject());
    EXPECT_FALSE(controls->isActive);
    EXPECT_TRUE(camera->isInFlip);
    run(0.25f);
    EXPECT_NEAR(Quaternion::angle(start, bike->transform().rotation()), c.quarterAngle, 2);
    run(0.8f);
    EXPECT_TRUE(controls->isActive);
    EXPECT_FALSE(camera->isInFlip);
    EXPECT_TRUE(body->freezeRotationX);
    EXPECT_FALSE(body->freezeRotationY || body->freezeRotationZ || body->freezePositionY);
    // Whole flips end where they began, so for TwoFlips this check would pass even if the bike had
    // not moved. The quarter-way angle above is what proves the turn.
    const Quaternion end = start * Quaternion::euler(c.isV3 ? c.dim : Vector3{360.0f * c.flips, 0, 0});
    EXPECT_LT(Quaternion::angle(end, bike->transform().rotation()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Flips, FlipTrigTurns,
                         ::testing::Values(FlipCase{"TwoFlips", 2, false, {}, 105},
                                           FlipCase{"HalfTurnAboutUp", 0, true, {0, 180, 0}, 26.3f}),
                         testsupport::CaseName());

TEST_F(FlipTrigTest, TheJumpSoundPlaysOncePerSecondAndTheBikesOwnSoundComesBack) {
    auto* source = bike->getComponent<engine::AudioSource>();
    source->clip = std::make_shared<engine::AudioClip>("engine", 2);
    enter(*bike, ramp->gameObject());
    run(0.5f);
    // This entry comes 0.5 s after the first, inside the same second, so it adds no second
    // one-shot. The bike's own clip is still taken off the source at this point and returns by 1.1
    // s.
    enter(*bike, ramp->gameObject());
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_EQ(source->clip, nullptr);
    run(0.6f);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "engine");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(FlipTrigTest, ARampRemovedMidFlipLeavesTheBikeTurningQuietly) {
    enter(*bike, ramp->gameObject());
    eng.destroy(&ramp->gameObject());
    // Longer than the turn of about 1 s. The tweener sits on the bike, so it outlives the ramp and
    // runs to its end.
    run(1.2f);
    const auto* tweens = bike->getComponent<engine::tween::Tweener>();
    ASSERT_NE(tweens, nullptr);
    EXPECT_EQ(tweens->runningCount(), 0);  // the turn ran out; its callback found no ramp and did nothing
}

}  // namespace
