/*
 * Drives a car level through its controller, from a JSON scene to pause, clear, failure and the
 * loading screen, and checks both what is shown and what is saved. The fixture's open() writes the
 * preferences, loads the scene and runs one frame so that the controller has started; drive() then
 * skips ahead to gameplay. States follow in order: objective, control selection, wait for start,
 * gameplay, and from there pause, clear or game over. Time moves by frames of 0.02 s, so delays
 * are checked by counting frames.
 */
#include "level/backup_game_controller_script.h"

#include <gtest/gtest.h>

#include "cameras/follow_script.h"
#include "cameras/kit_cam_manager.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/car_controller.h"
#include "platform/components/kits/car_light_controller.h"
#include "platform/components/kits/car_touch_control.h"
#include "platform/components/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using B = BackupGameControllerScript;

// The fixture level (tests/fixtures/level/car_level.json) loaded as a given scene index.
class CarLevel : public ::testing::Test {
protected:
    // Preferences go in before the load because the controller uses them as the level starts. gc
    // is null until this has run.
    void open(int sceneIndex, int mode = 0) {
        e.prefs().setInt("mode", mode);
        e.prefs().setInt("Cash", 5000);
        // The same scene fills build indexes 0 to 20, so a load by index gets the fixture again.
        // The index given to loadSceneNow is separate from this list, which lets a case use scene
        // 30.
        e.setBuildList(std::vector<std::string>(21, testsupport::fixturePath("level/car_level.json")));
        ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(testsupport::fixturePath("level/car_level.json"), sceneIndex)));
        e.frame(dt);  // Start
        gc = e.findIncludingInactive("GameController")->getComponent<B>();
    }
    // Finds inactive objects too, as the tests often ask whether a panel is hidden. It throws for
    // an unknown path, since a reference can't be null and a misspelt path should end the test.
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* g = e.findIncludingInactive(path);
        if (!g) throw std::runtime_error("no object at " + path);
        return *g;
    }
    bool active(const std::string& path) { return at(path).activeSelf(); }
    std::string text(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
    engine::CarController* car() { return gc->playerRef->getComponent<engine::CarController>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    // Objective phase skipped, scheme chosen, engine started.
    void drive(int scheme = 0) {
        gc->skipCutScene();
        gc->selectControls(scheme);
        gc->toggleEngine();
    }

    const float dt = 0.02f;
    engine::Engine e;
    B* gc = nullptr;
};

struct TimerCase {
    const char* name;
    int scene, mode;
    float seconds;
};

class CarLevelCountdown : public CarLevel, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(CarLevelCountdown, StartsFromTheTableEntryOfSceneAndMode) {
    // Mode 1 is the pro mode, with a shorter countdown in scene 1 (180 s against 300 s) and the
    // fences switched on.
    open(GetParam().scene, GetParam().mode);
    EXPECT_FLOAT_EQ(gc->presentLevelTimer, GetParam().seconds);
    EXPECT_EQ(active("Fences"), GetParam().mode == 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CarLevelCountdown,
                         ::testing::Values(TimerCase{"Scene1Amateur", 1, 0, 300}, TimerCase{"Scene1Pro", 1, 1, 180},
                                           TimerCase{"Scene6Pro", 6, 1, 140}, TimerCase{"Scene15Pro", 15, 1, 300},
                                           TimerCase{"Scene30Amateur", 30, 0, 300}),
                         testsupport::CaseName());

TEST_F(CarLevel, WaitsForTheEngineBeforeTheCountdownRuns) {
    open(4);
    EXPECT_EQ(gc->currentState, B::isObjective);
    EXPECT_EQ(e.prefs().getInt("Score"), 5000);
    EXPECT_TRUE(active("Rig"));
    ASSERT_TRUE(gc->playerRef);
    // The car is a clone made at the start, so its shadow has to be linked at run time; the
    // trailer shadow gets no target in a level without a trailer.
    EXPECT_EQ(at("Shadow").getComponent<FollowScript>()->followTransform.get(), &at("Car(Clone)/ShadowFollowPoint"));
    EXPECT_FALSE(at("TrailerShadow").getComponent<FollowScript>()->followTransform);

    // At 0.02 s a frame, 150 frames make 3 s; one more gets past rounding at the limit.
    frames(151);  // the 3 s objective phase
    EXPECT_EQ(gc->currentState, B::isControlSelection);
    EXPECT_TRUE(active("Canvas/ControlChoice"));
    EXPECT_EQ(e.findIncludingInactive("Intro"), nullptr) << "objective objects are destroyed, not hidden";

    gc->selectControls(2);
    EXPECT_EQ(gc->currentState, B::isWaitForStart);
    EXPECT_FALSE(active("Canvas/ControlChoice"));
    EXPECT_TRUE(active("Canvas/Controls/Engine ON/OFF"));
    EXPECT_TRUE(car()->useAccelerometer);
    EXPECT_FALSE(car()->steeringWheelControl);
    EXPECT_FALSE(car()->engineRunning);
    KitCamManager* cams = at("Rig").getComponent<KitCamManager>();
    EXPECT_EQ(cams->target.get(), gc->playerRef.get());
    EXPECT_EQ(cams->cameraChangeCount, 0);

    gc->pauseGame();  // impossible before the engine runs
    EXPECT_EQ(gc->currentState, B::isWaitForStart);
    frames(100);
    EXPECT_FLOAT_EQ(gc->presentLevelTimer, 340);

    gc->toggleEngine();
    EXPECT_EQ(gc->currentState, B::isGamePlay);
    EXPECT_TRUE(car()->engineRunning);
    EXPECT_TRUE(car()->touchMode);
    EXPECT_FALSE(active("Canvas/Controls/Engine ON/OFF"));
    // 51 frames are 1.02 s, enough for one whole-second step from 340 to 339. The label still
    // reads 05:40, which is 5 x 60 + 40, the value before that step.
    frames(51);
    EXPECT_FLOAT_EQ(gc->presentLevelTimer, 339);
    EXPECT_EQ(text("Canvas/Hud/Time"), "05:40");
    EXPECT_EQ(text("Canvas/Hud/Score"), "5000");
}

TEST_F(CarLevel, HandsTheTouchControlsOverWithRightAndLeftSwapped) {
    open(4);
    drive();
    const auto& touch = car()->touchControls;
    ASSERT_EQ(touch.size(), 5u);
    // The scene lists right before left, but the vehicle's array takes left at index 2 and right
    // at index 3.
    const char* expected[] = {"Throttle", "Brake", "Left", "Right", "Handbrake"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(touch[i]->gameObject().name, expected[i]) << i;
}

struct SchemeCase {
    const char* name;
    int scheme;
    bool tilt, wheel;
};
class CarLevelScheme : public CarLevel, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(CarLevelScheme, SetsTheKitsSteeringSwitches) {
    open(4);
    drive(GetParam().scheme);
    // An unknown scheme such as 7 sets neither switch and so matches the buttons.
    EXPECT_EQ(car()->useAccelerometer, GetParam().tilt);
    EXPECT_EQ(car()->steeringWheelControl, GetParam().wheel);
    EXPECT_EQ(e.prefs().getInt("typeOfControl"), 0) << "the scheme is kept for this level only";
}

INSTANTIATE_TEST_SUITE_P(Schemes, CarLevelScheme,
                         ::testing::Values(SchemeCase{"Buttons", 0, false, false}, SchemeCase{"Wheel", 1, false, true},
                                           SchemeCase{"Tilt", 2, true, false}, SchemeCase{"Unknown", 7, false, false}),
                         testsupport::CaseName());

TEST_F(CarLevel, PauseAndResumeKeepTheEngineButtonHidden) {
    open(4);
    drive();
    // Escape toggles the pause through the input rather than by a direct call. Pausing stops game
    // time and mutes the listener, and both must come back on resume.
    e.input().tap(engine::KeyCode::Escape);
    frames(1);
    EXPECT_EQ(gc->currentState, B::isPause);
    EXPECT_FLOAT_EQ(e.time().timeScale, 0);
    EXPECT_FLOAT_EQ(e.audio().listenerVolume(), 0);
    EXPECT_FALSE(active("Canvas/Controls/Throttle"));
    EXPECT_EQ(text("Canvas/Pause/Time"), "05:40");
    frames(1);  // the tap's release
    e.input().tap(engine::KeyCode::Escape);
    frames(1);
    EXPECT_EQ(gc->currentState, B::isGamePlay);
    EXPECT_FLOAT_EQ(e.time().timeScale, 1);
    EXPECT_FLOAT_EQ(e.audio().listenerVolume(), 1);
    EXPECT_TRUE(active("Canvas/Controls/Throttle"));
    EXPECT_TRUE(active("Canvas/Controls/Pause"));
    // Resuming shows the controls again, yet the engine is already running, so its start button
    // has to stay hidden.
    EXPECT_FALSE(active("Canvas/Controls/Engine ON/OFF"));
}

struct ClearCase {
    const char* name;
    int scene, mode;
    bool nextShown;
    // The Replay button shifts from x 80 to 220 when Next is hidden.
    float replayX;
};
class CarLevelClear : public CarLevel, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(CarLevelClear, PaysTimeAndLevelInEitherMode) {
    open(GetParam().scene, GetParam().mode);
    drive();
    // One gameplay frame has to follow the change of timer, so that the time score and the clock
    // text are worked out from 42 s before the clear.
    gc->presentLevelTimer = 42;
    frames(1);
    gc->LevelClear();
    EXPECT_EQ(gc->currentState, B::isLevelClear);
    EXPECT_FALSE(car()->engineRunning);
    EXPECT_TRUE(active("Canvas/Win"));
    EXPECT_FALSE(active("Canvas/Controls/Throttle"));
    EXPECT_EQ(e.prefs().getInt(GetParam().mode == 0 ? "LevelsClearedAmature" : "LevelsClearedPro"), GetParam().scene + 1);
    EXPECT_EQ(active("Canvas/Clear/Next"), GetParam().nextShown);
    EXPECT_FLOAT_EQ(at("Canvas/Clear/Replay").transform().localPosition.x, GetParam().replayX);
    EXPECT_FLOAT_EQ(at("Canvas/Clear/Replay").transform().localPosition.y, -40);

    // The win display lasts 6 s: after 299 frames (5.98 s) the clear panel is still hidden, and
    // two more bring it up.
    frames(299);
    EXPECT_FALSE(active("Canvas/Clear"));
    frames(2);
    EXPECT_TRUE(active("Canvas/Clear"));
    EXPECT_FALSE(active("Canvas/Win"));
    // Scene 3 pays 300 for the level, 420 for 42 s left at ten a second and a fixed 100, so 820,
    // and Cash becomes 5820.
    const int reward = 100 * GetParam().scene + 420 + 100;
    EXPECT_EQ(e.prefs().getInt("Cash"), 5000 + reward);
    EXPECT_EQ(text("Canvas/Clear/Score"), std::to_string(5000 + reward));
    EXPECT_EQ(text("Canvas/Clear/Time"), "00:42");
    EXPECT_EQ(e.log().countExact("in Ad area clear level "), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, CarLevelClear,
                         ::testing::Values(ClearCase{"Scene3Amateur", 3, 0, true, 80}, ClearCase{"Scene3Pro", 3, 1, true, 80},
                                           ClearCase{"Scene15", 15, 0, false, 220}),
                         testsupport::CaseName());

TEST_F(CarLevel, CountdownAtZeroFailsAndAFailureIsNeverPaidAsAClear) {
    open(1);
    drive();
    // Score is set below the 5000 in Cash so that the failure's copy of Score into Cash can be
    // told from an untouched balance.
    e.prefs().setInt("Score", 4750);
    gc->LevelClear();
    // The failure comes while the clear's delayed panel and payment are pending and has to stop
    // them; the 400 frames below (8 s) outlast the 6 s delay.
    gc->gameOver();
    EXPECT_EQ(gc->currentState, B::isGameOver);
    EXPECT_TRUE(active("Canvas/GameOver"));
    EXPECT_EQ(e.prefs().getInt("Cash"), 4750);
    EXPECT_EQ(text("Canvas/GameOver/Score"), "4750");
    EXPECT_EQ(e.log().countExact("in Ad area Game Over"), 0) << "scene 1 writes no ad-area line";
    frames(400);
    EXPECT_FALSE(active("Canvas/Clear"));
    EXPECT_EQ(e.prefs().getInt("Cash"), 4750);
    EXPECT_FLOAT_EQ(e.time().timeScale, 1);
}

TEST_F(CarLevel, CountdownRunOutFails) {
    open(4);
    drive();
    gc->presentLevelTimer = 2;
    frames(120);
    EXPECT_EQ(gc->currentState, B::isGameOver);
    EXPECT_TRUE(active("Canvas/GameOver"));
    EXPECT_FALSE(car()->engineRunning);
    EXPECT_EQ(e.log().countExact("in Ad area Game Over"), 1);
}

struct AudioCase {
    const char* name;
    // 0 means on and 1 means off. The volume falls to 0 when both are off; the instructions clip
    // depends on sound alone, the music track on both.
    int music, sound;
    float volume;
    bool instructions;
};
class CarLevelAudio : public CarLevel, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(CarLevelAudio, StartsWithInstructionsAndMusicAsSet) {
    e.prefs().setInt("Music", GetParam().music);
    e.prefs().setInt("Sound", GetParam().sound);
    open(4);
    engine::AudioSource* music = at("Music").getComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(e.audio().listenerVolume(), GetParam().volume);
    EXPECT_EQ(music->isPlaying(), GetParam().instructions);
    EXPECT_EQ(music->clip && music->clip->name == "instructions", GetParam().instructions);
    drive();
    // Just over 2 s of play, by which time the track has replaced the instructions clip if both
    // settings are on.
    frames(101);
    const bool track = music->clip && music->clip->name == "track" && music->isPlaying();
    EXPECT_EQ(track, GetParam().music == 0 && GetParam().sound == 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, CarLevelAudio,
                         ::testing::Values(AudioCase{"AllOn", 0, 0, 1, true}, AudioCase{"MusicOff", 1, 0, 1, true},
                                           AudioCase{"SoundOff", 0, 1, 1, false}, AudioCase{"Silent", 1, 1, 0, false}),
                         testsupport::CaseName());

TEST_F(CarLevel, LightAndSoundButtonsReachTheVehicle) {
    open(4);
    drive();
    gc->leftInd();
    gc->frontLights();
    gc->playSound(3);
    // Sound 3 is the horn; 5 is out of range, so it is logged and the horn stays the last sound
    // played.
    gc->playSound(5);
    CarLightController* lights = gc->playerLights.get();
    ASSERT_NE(lights, nullptr);
    EXPECT_TRUE(lights->leftBlinking);
    EXPECT_TRUE(lights->frontLightsOn);
    EXPECT_EQ(gc->playerRef->getComponent<engine::AudioSource>()->lastOneShot(), "horn");
    EXPECT_EQ(e.log().countExact("Wrong entry in playSound"), 1);
}

TEST_F(CarLevel, TrailerShadowFollowsTheCargoBox) {
    e.prefs().setInt("SelectedVehicle", 0);
    // open() isn't used because it runs the starting frame itself, and isTrailer has to be set
    // between the load and that frame for the shadow to be attached.
    e.setBuildList({testsupport::fixturePath("level/car_level.json")});
    ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(testsupport::fixturePath("level/car_level.json"), 2)));
    gc = e.findIncludingInactive("GameController")->getComponent<B>();
    gc->isTrailer = true;
    e.frame(dt);
    EXPECT_EQ(at("TrailerShadow").getComponent<FollowScript>()->followTransform.get(),
              &at("Car(Clone)/Cargo_Box/TrailerShadowPoint"));
    EXPECT_EQ(e.log().countExact("trailerAttached"), 1);
}

TEST_F(CarLevel, LoadingBarGrowsAndIsDrawnWhileLoading) {
    open(4);
    drive();
    gc->pauseGame();
    e.holdSceneLoads(true);
    gc->pauseElements(0);
    EXPECT_EQ(gc->currentState, B::isLoading);
    EXPECT_TRUE(active("Canvas/Loading"));
    frames(3);
    EXPECT_FLOAT_EQ(gc->counter, 2.0f);  // 0.5 at the start and in each frame below 60
    const auto& calls = e.gui().calls();
    ASSERT_EQ(calls.size(), 3u);
    const float w = static_cast<float>(e.screen().width), h = static_cast<float>(e.screen().height);
    EXPECT_EQ(calls[0].content, "barBack");
    EXPECT_FLOAT_EQ(calls[0].rect.y, 0.9f * h);
    EXPECT_FLOAT_EQ(calls[0].rect.width, w);
    EXPECT_EQ(calls[1].content, "truckIcon");
    EXPECT_FLOAT_EQ(calls[1].rect.x, 0.02f * w);
    EXPECT_FLOAT_EQ(calls[1].rect.width, 0.1f * w);
    EXPECT_EQ(calls[2].content, "barFill");
    // The counter acts as a percentage: 2.0 gives a fill of 0.02 of the screen width, and the icon
    // sits at the same x.
    EXPECT_FLOAT_EQ(calls[2].rect.width, 0.02f * w);
    gc->counter = 79.99f;
    frames(2);
    EXPECT_NEAR(gc->counter, 80.05f, 1e-3f);  // 0.05 below 80, then 0.01
    // Once released, the load requested by pauseElements(0) completes and scene 0 becomes active.
    e.holdSceneLoads(false);
    frames(4);
    EXPECT_EQ(e.activeSceneIndex(), 0);
}

}  // namespace
