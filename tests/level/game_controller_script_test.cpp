/*
 * Checks the controller's per-frame work on a nearly bare object instead of a full level:
 * formatting the countdown, showing one panel per state, turning the sky, passing buttons on to
 * the lights and paying rewards. The shared fixture builds the controller and seven panels and
 * runs the starting frame, after which tests set the state or timer directly and run another frame
 * to see the effect. The sky test builds its own engine, since the mode has to be set before that
 * first frame. Extreme numbers show that times and sums stop at the int range.
 */
#include "level/game_controller_script.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/engine.h"
#include "platform/components/kits/car_light_controller.h"
#include "support/engine_fixture.h"

namespace {

struct FormatCase {
    int minutes, seconds;
    const char* text;
};

class GameControllerFormatTime : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GameControllerFormatTime, TwoDigitsAtLeastEach) {
    EXPECT_EQ(GameControllerScript::formatTime(GetParam().minutes, GetParam().seconds), GetParam().text);
}

// Two digits are a minimum, so 100 minutes keeps three, and -5 comes out as -05. The smallest int
// is written as -2147483647 - 1 because 2147483648 doesn't fit an int literal.
INSTANTIATE_TEST_SUITE_P(Cases, GameControllerFormatTime,
                         ::testing::Values(FormatCase{1, 30, "01:30"}, FormatCase{0, 1, "00:01"},
                                           FormatCase{60, 0, "60:00"}, FormatCase{100, 5, "100:05"},
                                           FormatCase{0, -5, "00:-05"},
                                           FormatCase{-2147483647 - 1, 0, "-2147483648:00"}));

// A controller alone on its object: enough for the per-frame work, whose references are all optional.
class GameControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* go = e.createObject("GameController");
        go->tag = "GameController";
        gc = go->addComponent<GameControllerScript>();
        // The panels' order matches the numeric values of GameState, so a state number can be
        // compared directly with a panel index.
        for (std::size_t i = 0; i < panels.size(); ++i)
            panels[i] = e.createObject("Panel" + std::to_string(i));
        gc->objectiveDialogue = panels[0];
        gc->controlDialogue = panels[1];
        gc->gameplayDialogue = panels[2];
        gc->pauseDialogue = panels[3];
        gc->levelClearDialogue = panels[4];
        gc->gameOverDialogue = panels[5];
        gc->loadingDialogue = panels[6];
        e.frame(1 / 60.0f);  // the level start
    }
    engine::Engine e;
    GameControllerScript* gc = nullptr;
    std::array<engine::GameObject*, 7> panels{};
};

struct ReadoutCase {
    const char* name;
    float timer;
    int mins, secs;
    const char* levelTime;
    float gameScore;
};

class GameControllerReadout : public GameControllerTest, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(GameControllerReadout, GameplayFramesFormatTheCountdown) {
    gc->currentState = GameControllerScript::isGamePlay;
    // The countdown is a static member shared by the class, so the test sets it rather than count
    // on a value left by another.
    GameControllerScript::presentLevelTimer = GetParam().timer;
    e.frame(1 / 60.0f);
    EXPECT_EQ(gc->mins, GetParam().mins);
    EXPECT_EQ(gc->secs, GetParam().secs);
    EXPECT_EQ(gc->levelTime, GetParam().levelTime);
    EXPECT_FLOAT_EQ(gc->gameScore, GetParam().gameScore);
}

// The score is ten per second left, with the fraction dropped after multiplying: 59.95 s gives
// 599, not 590, while the clock shows whole seconds, 59.
INSTANTIATE_TEST_SUITE_P(Timers, GameControllerReadout,
                         ::testing::Values(ReadoutCase{"FullPro", 90, 1, 30, "01:30", 900},
                                           ReadoutCase{"JustUnderAMinute", 59.95f, 0, 59, "00:59", 599},
                                           ReadoutCase{"AmateurHour", 3600, 60, 0, "60:00", 36000},
                                           ReadoutCase{"FortyTwoLeft", 42.05f, 0, 42, "00:42", 420},
                                           ReadoutCase{"LastTenth", 0.04f, 0, 0, "00:00", 0}),
                         testsupport::CaseName());

TEST_F(GameControllerTest, AnAbsurdTimerStopsAtTheIntRange) {
    gc->currentState = GameControllerScript::isGamePlay;
    // 1e30 s is about 1.7e28 minutes, far past int, so the minutes have to stop at the maximum
    // rather than be cast out of range.
    GameControllerScript::presentLevelTimer = 1e30f;
    e.frame(1 / 60.0f);
    EXPECT_EQ(gc->mins, 2147483647);
    // rfind from position 0 is a starts-with test; the seconds after the colon are left open.
    EXPECT_EQ(gc->levelTime.rfind("2147483647:", 0), 0u) << gc->levelTime;
}

TEST_F(GameControllerTest, OutsideGameplayTheReadoutKeepsItsLastValue) {
    gc->currentState = GameControllerScript::isGamePlay;
    GameControllerScript::presentLevelTimer = 42.05f;
    e.frame(1 / 60.0f);
    gc->currentState = GameControllerScript::isLevelClear;
    // The changed timer must not reach the readout, which stays at the 42 s of the last gameplay
    // frame.
    GameControllerScript::presentLevelTimer = 10;
    e.frame(1 / 60.0f);
    EXPECT_EQ(gc->levelTime, "00:42");
    EXPECT_FLOAT_EQ(gc->gameScore, 420);
}

TEST_F(GameControllerTest, LightAndSoundButtonsReachTheVehiclesLightController) {
    auto* lights = e.createObject("Vehicle")->addComponent<CarLightController>();
    gc->playerLights = lights;
    for (int action : {1, 2, 3, 4, -1}) gc->GameplayButtons(action);
    for (int sound : {0, 1, 2, 3, 4}) gc->playSound(sound);
    gc->playSound(5);
    gc->playSound(-1);
    // Eight calls come out of five actions and seven sounds, in the order made; sounds 5 and -1
    // reach no light call and are logged instead.
    const std::vector<std::string> expected{
        "leftIndicatorOn", "rightIndicatorOn", "bothIndicators", "reverseSound",
        "brakeSound",      "wiperSound",       "horn",           "radioChatter"};
    EXPECT_EQ(lights->calls(), expected);
    EXPECT_EQ(e.log().countExact("Wrong entry in playSound"), 2);
}

struct SkyCase {
    const char* name;
    int mode;
    const char* sky;  // the sky drawn after the level start
};

class GameControllerSky : public ::testing::TestWithParam<SkyCase> {};

TEST_P(GameControllerSky, TurnsWithTheGameClockAndFreezesWithIt) {
    engine::Engine e;
    e.prefs().setInt("mode", GetParam().mode);
    e.materials().skybox = e.materials().get("DaySky");
    engine::GameObject* go = e.createObject("GameController");
    auto* gc = go->addComponent<GameControllerScript>();
    // Set before the first frame, when mode 1 swaps this material in; modes 0 and 7 keep the sky
    // already in place.
    gc->skyboxMaterial = e.materials().get("ProSky");
    gc->skyboxSpeedMultiplier = 2;
    for (int i = 0; i < 30; ++i) e.frame(0.1f);
    const engine::MaterialRef sky = e.materials().skybox;
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->name, GetParam().sky);
    // The angle follows game time times the multiplier 2, so roughly 3 s give 6. With timeScale 0
    // the frames still run, but the clock and with it the sky stand still.
    EXPECT_NEAR(sky->getFloat("_Rotation"), e.time().time() * 2, 1e-4);
    const float frozen = sky->getFloat("_Rotation");
    e.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) e.frame(0.1f);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), frozen);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameControllerSky,
                         ::testing::Values(SkyCase{"Amateur", 0, "DaySky"}, SkyCase{"Pro", 1, "ProSky"},
                                           SkyCase{"UnknownMode", 7, "DaySky"}),
                         testsupport::CaseName());

class GameControllerPanels : public GameControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameControllerPanels, EachStateShowsOnlyItsPanelEvenAfterOtherCode) {
    gc->currentState = static_cast<GameControllerScript::GameState>(GetParam());
    for (engine::GameObject* p : panels) p->setActive(true);  // something else switched them all on
    e.frame(1 / 60.0f);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == GetParam()) << "panel " << i;
}

// Range excludes its end, so the states are 0 to 6.
INSTANTIATE_TEST_SUITE_P(States, GameControllerPanels, ::testing::Range(0, 7));

// A state number a scene may hold outside the table is a plain value: no panel matches it.
TEST_F(GameControllerTest, AStateOutsideTheTableShowsNoPanel) {
    gc->currentState = static_cast<GameControllerScript::GameState>(9);
    for (engine::GameObject* p : panels) p->setActive(true);
    e.frame(1 / 60.0f);
    EXPECT_EQ(static_cast<int>(gc->currentState), 9);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(panels[i]->activeSelf()) << "panel " << i;
}


// What a clear pays, and what the double reward adds, when the sums reach the ends of the saved range.
struct PayCase {
    const char* name;
    int mode;
    float gameScore;  // the time part of a pro reward
    int32_t cashBefore;
    int32_t gamescore;  // expected "gamescore" after the clear; -1: 100 x scene + 100 + the time part
    int32_t cashAfter;  // expected "Cash"; -1: cashBefore + gamescore
    int32_t doubledCash;  // expected "Cash" after the double reward; -1: the cleared cash + 2 x gamescore
};

class GameControllerPay : public GameControllerTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(GameControllerPay, ClearAndDoubleRewardPayThroughTheWallet) {
    const PayCase& c = GetParam();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const int s = gc->gameObject().sceneIndex();
    e.prefs().setInt("mode", c.mode);
    e.prefs().setInt("Cash", c.cashBefore);
    gc->gameScore = c.gameScore;
    gc->LevelClear();
    // 70 frames are about 1.17 s, enough for the clear's payment to be made.
    for (int i = 0; i < 70; ++i) e.frame(1 / 60.0f);
    // NaN is tested first because converting it to an integer is undefined; it pays no time part.
    // 420.5 counts as 420.
    const int64_t timePart = std::isnan(c.gameScore) ? 0 : static_cast<int64_t>(std::floor(c.gameScore));
    const int32_t reward = c.gamescore >= 0 ? c.gamescore : static_cast<int32_t>(100 * s + 100 + timePart);
    EXPECT_EQ(e.prefs().getInt("gamescore"), reward);
    const int32_t cleared = c.cashAfter >= 0 ? c.cashAfter : c.cashBefore + reward;
    EXPECT_EQ(e.prefs().getInt("Cash"), cleared);

    // This key makes the next frame double the saved gamescore and add the doubled amount to Cash.
    // In the amateur case 2000 becomes 4000 and Cash goes from 3000 to 7000.
    e.prefs().setInt("rewardWatched1", 1);
    e.frame(1 / 60.0f);
    // Comparing with half the maximum keeps the test's own doubling from overflowing.
    EXPECT_EQ(e.prefs().getInt("gamescore"), reward > kMax / 2 ? kMax : 2 * reward);
    EXPECT_EQ(e.prefs().getInt("Cash"), c.doubledCash >= 0 ? c.doubledCash : cleared + 2 * reward);
}

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
// A -1 asks for the formula; the cases at the top of the range give kTop outright, since there the
// formula would overflow.
INSTANTIATE_TEST_SUITE_P(
    Sums, GameControllerPay,
    ::testing::Values(PayCase{"Amateur", 0, 0, 1000, 2000, 3000, 7000},
                      PayCase{"AmateurAtTheTop", 0, 0, kTop - 1000, 2000, kTop, kTop},
                      PayCase{"ProTimeLeft", 1, 420.5f, 1000, -1, -1, -1},
                      PayCase{"ProTimeBeyondTheRange", 1, 3e9f, 5, kTop, kTop, kTop},
                      PayCase{"ProTimeNotANumber", 1, std::nanf(""), 0, -1, -1, -1}),
    testsupport::CaseName());

}  // namespace
