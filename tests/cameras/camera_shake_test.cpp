/*
 * Drives CameraShake frame by frame in a small engine and checks how long a shake lasts, how far
 * it moves the camera, what it takes from the score and when the deduction message shows. DoShake
 * charges the score and shows the message at once; the frames after it run the shake down, and a
 * delayed call then hides the message. Score and mode travel through the engine's preferences, so
 * tests set them before DoShake and read the score back from there.
 */
#include "cameras/camera_shake.h"

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "platform/engine/engine.h"

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = e.createObject("Camera");
        camera->transform().setPosition({1, 2, 3});
        message = e.createObject("Deduction");
        message->transform().setLocalPosition({0, -40, 0});
        message->setActive(false);
        shake = camera->addComponent<CameraShake>();
        shake->scoreDeduction = message;
        // Start has to run before the first DoShake, and after the message and its home position
        // are in place.
        e.frame(1 / 60.0f);  // Start
    }
    // Frames until the shake has died out, counting those that moved the camera.
    int shakenFrames(float dt) {
        int frames = 0;
        // The cap turns a shake that does not die out into a failed count instead of an endless
        // loop.
        while (shake->ShakeIntensity > 0 && frames < 1000) {
            e.frame(dt);
            ++frames;
        }
        return frames;
    }
    engine::Engine e;
    engine::GameObject* camera = nullptr;
    engine::GameObject* message = nullptr;
    CameraShake* shake = nullptr;
};

class CameraShakeFrameRate : public CameraShakeTest, public ::testing::WithParamInterface<float> {};

// The shake fades by a step per frame, not by elapsed time: 16 frames last about 0.53 s at 30
// frames a second and 0.11 s at 144.
TEST_P(CameraShakeFrameRate, LastsSixteenFramesWhateverTheFrameTime) {
    shake->DoShake();
    EXPECT_EQ(shakenFrames(GetParam()), 16);
    EXPECT_TRUE(shake->Shaking);  // the end is handled in the next frame
    e.frame(GetParam());
    EXPECT_FALSE(shake->Shaking);
    EXPECT_TRUE(shake->IsInvoking("scoreDeductionoff"));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CameraShakeFrameRate, ::testing::Values(1 / 30.0f, 1 / 60.0f, 1 / 144.0f));

TEST_F(CameraShakeTest, StaysWithinTheIntensityOfTheStartPose) {
    shake->DoShake();
    e.frame(1 / 60.0f);
    const engine::Vector3 moved = camera->transform().position() - engine::Vector3{1, 2, 3};
    // The small margin allows for float rounding when the start position is subtracted.
    EXPECT_LE(moved.magnitude(), CameraShake::kShakeStartIntensity + 1e-5f);
    EXPECT_GT(moved.magnitude(), 0.0f);
}

struct ChargeCase {
    int scoreBefore;
    int shakes;
    int scoreAfter;
};

class CameraShakeCharge : public CameraShakeTest, public ::testing::WithParamInterface<ChargeCase> {};

// The limit is inclusive: 250 drops to 0, while 249 stays. With 300 and two shakes the first
// leaves 50, which no longer covers the second. With 1000 and three shakes 250 remains.
TEST_P(CameraShakeCharge, Takes250WhileTheScoreCoversIt) {
    e.prefs().setInt(keys::kScore, GetParam().scoreBefore);
    for (int i = 0; i < GetParam().shakes; ++i) {
        shake->DoShake();
        e.frame(1 / 60.0f);  // the second shake lands while the first still runs
    }
    EXPECT_EQ(e.prefs().getInt(keys::kScore), GetParam().scoreAfter);
}

INSTANTIATE_TEST_SUITE_P(Scores, CameraShakeCharge,
                         ::testing::Values(ChargeCase{300, 1, 50}, ChargeCase{300, 2, 50}, ChargeCase{249, 1, 249},
                                           ChargeCase{250, 1, 0}, ChargeCase{500, 2, 0}, ChargeCase{1000, 3, 250}));

TEST_F(CameraShakeTest, AmateurMessageRisesThenReturnsHomeHidden) {
    e.prefs().setInt(keys::kMode, keys::kModeAmateur);
    shake->DoShake();
    EXPECT_TRUE(message->activeSelf());
    EXPECT_TRUE(shake->checking);
    shakenFrames(1 / 60.0f);
    EXPECT_GT(message->transform().localPosition.y, -40.0f);
    // 70 frames of 1/60 s make about 1.17 s.
    for (int i = 0; i < 70; ++i) e.frame(1 / 60.0f);  // past the 1 s wind-down
    EXPECT_FALSE(message->activeSelf());
    EXPECT_FALSE(shake->checking);
    EXPECT_FLOAT_EQ(message->transform().localPosition.y, -40.0f);
}

TEST_F(CameraShakeTest, ProModeChargesWithoutTheMessage) {
    e.prefs().setInt(keys::kMode, keys::kModePro);
    e.prefs().setInt(keys::kScore, 300);
    shake->DoShake();
    EXPECT_FALSE(message->activeSelf());
    EXPECT_FALSE(shake->checking);
    // No frame has run since DoShake, so the charge happens inside the call.
    EXPECT_EQ(e.prefs().getInt(keys::kScore), 50);
}

TEST_F(CameraShakeTest, ShakeWithoutMessageStillCharges) {
    shake->scoreDeduction = nullptr;
    e.prefs().setInt(keys::kScore, 300);
    shake->DoShake();
    shakenFrames(1 / 60.0f);
    for (int i = 0; i < 70; ++i) e.frame(1 / 60.0f);
    EXPECT_EQ(e.prefs().getInt(keys::kScore), 50);
    EXPECT_FALSE(shake->checking);
    int skipped = 0;
    for (const auto& l : e.log().lines())
        skipped += l.level == engine::LogLevel::Debug &&
                   l.text == "CameraShake.DoShake on Camera: CameraShake.scoreDeduction is not set; skipped";
    // One line for one DoShake: the frames that follow do not repeat it.
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(e.log().count(""), 0) << "no error or warning";
}

}  // namespace
