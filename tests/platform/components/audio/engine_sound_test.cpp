// The engine loop: its pitch follows the engine speed, it plays while the engine runs, and the vehicle
// kits drive it.

#include "platform/components/audio/engine_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/components/audio/audio_source.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/kits/car_controller.h"
#include "support/engine_fixture.h"

namespace {

using engine::AudioSource;
using engine::EngineSound;

TEST(EngineSoundPitchTest, RisesWithTheEngineSpeedWithinBounds) {
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(1000), 1.0f);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(0), 0.75f);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(-5000), 0.5f);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(7000), 2.5f);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(1e9f), 2.5f);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(NAN), 1.0f);
    EXPECT_LT(EngineSound::pitchFor(2000), EngineSound::pitchFor(4000));
}

class EngineSoundTest : public testsupport::EngineTest {
protected:
    // The source is set up but not started here, so a playing source later in a test was started
    // by the code under test.
    AudioSource& engineSource(engine::GameObject& go) {
        AudioSource* s = go.addComponent<AudioSource>();
        s->clip = eng.audio().defineClip("engineLoop", 2);
        s->loop = true;
        return *s;
    }
};

TEST_F(EngineSoundTest, PlaysWhileTheEngineRunsAndLeavesAnEmptySourceAlone) {
    AudioSource& s = engineSource(*eng.createObject("Car"));
    EngineSound::follow(&s, true, 3000);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.pitch, EngineSound::pitchFor(3000));
    EngineSound::follow(&s, true, 5000);
    // The second call changes the engine speed while the source is already playing. A restart
    // would raise the play count to 2 and be heard as a break in the loop.
    EXPECT_EQ(s.playCount(), 1) << "a running engine is not restarted";
    EngineSound::follow(&s, false, 0);
    EXPECT_FALSE(s.isPlaying());
    s.clip = nullptr;  // lent out for another sound
    EngineSound::follow(&s, true, 3000);
    EXPECT_EQ(s.playCount(), 1);
    // A vehicle may have no source, so null must be accepted; the test passes here by returning.
    EngineSound::follow(nullptr, true, 3000);
}

TEST_F(EngineSoundTest, TheBikeKitRevsItsSource) {
    engine::GameObject* bike = eng.createObject("Bike");
    bike->addComponent<BikeController>();
    // The source is added after the controller, so the kit has to pick it up by the first frame.
    AudioSource& s = engineSource(*bike);
    frames(1);
    EXPECT_TRUE(s.isPlaying());
    const float idle = s.pitch;
    eng.input().press(engine::KeyCode::W);
    frames(60);
    EXPECT_GT(s.pitch, idle);
    EXPECT_FLOAT_EQ(s.pitch, EngineSound::pitchFor(bike->getComponent<BikeController>()->engineRpm));
}

TEST_F(EngineSoundTest, TheCarKitFollowsItsEngineSwitch) {
    eng.time().fixedDeltaTime = 0.02f;
    engine::GameObject* carObject = eng.createObject("Car");
    auto* car = carObject->addComponent<engine::CarController>();
    AudioSource& s = engineSource(*carObject);
    frames(5, 0.02f);
    EXPECT_FALSE(s.isPlaying()) << "a car starts with its engine off";
    car->setEngineRunning(true);
    // No frame runs between the switch and this check, so the setter itself has to start the
    // source.
    EXPECT_TRUE(s.isPlaying());
    car->setEngineRunning(false);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
