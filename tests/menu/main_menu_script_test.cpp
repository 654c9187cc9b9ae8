/*
 * Drives the menu controller through the shipped menu scene and checks what it leaves behind:
 * preferences, active panels, log lines, sounds and camera position. Most scene tests open the
 * menu, change a preference or field, call one option operation and compare the result.
 * Preferences that the controller's set-up reads have to be written before the menu opens, while
 * values that set-up itself writes are changed afterwards. The easing and price tests call static
 * functions and need no scene.
 */
#include "menu/main_menu_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include "core/pref_keys.h"
#include "menu/menu_fixture.h"
#include "platform/engine/scene_loader.h"

namespace {

using menutest::MenuTest;

// ---- the loading routine's easing ----

struct EasingCase {
    const char* name;
    int steps;      // steps from 0
    // Inclusive bound, while below is exclusive, so each case pins the value to a half-open range.
    float atLeast;  // value after `steps` steps is at least this
    float below;    // ... and below this
};

// Needs no engine, since advanceLoadingCounter takes the old value and returns the new one.
class LoadingEasing : public ::testing::TestWithParam<EasingCase> {};

// Feeds each result into the next call, so float rounding builds up as it does in the real
// routine. That is why the marks are ranges and not exact values.
TEST_P(LoadingEasing, ReachesItsMarksInSinglePrecision) {
    float v = 0;
    for (int i = 0; i < GetParam().steps; ++i) v = MainMenuScript::advanceLoadingCounter(v);
    EXPECT_GE(v, GetParam().atLeast);
    EXPECT_LT(v, GetParam().below);
}

// The cases sit on both sides of each mark. It takes 120 steps to reach 60 (0.5 each), 400 more to
// reach 80 (about 0.05 each) and 2000 more to reach 100 (about 0.01 each). After 4000 steps the
// value is still below 100.01, so it stops growing once it has passed 100.
INSTANTIATE_TEST_SUITE_P(Steps, LoadingEasing,
                         ::testing::Values(EasingCase{"Before60", 119, 59.0f, 60.0f},
                                           EasingCase{"At60", 120, 60.0f, 60.0001f},
                                           EasingCase{"Before80", 519, 79.0f, 80.0f},
                                           EasingCase{"At80", 520, 80.0f, 80.05f},
                                           EasingCase{"Before100", 2519, 99.0f, 100.0f},
                                           EasingCase{"Past100", 2520, 100.0f, 100.01f},
                                           EasingCase{"StaysPast100", 4000, 100.0f, 100.01f}),
                         testsupport::CaseName{});

// Values already at or over 100 come back unchanged; 150 is not pulled down to 100.
TEST(LoadingEasingHold, StaysPutAtOrAbove100) {
    EXPECT_EQ(MainMenuScript::advanceLoadingCounter(100.0f), 100.0f);
    EXPECT_EQ(MainMenuScript::advanceLoadingCounter(150.0f), 150.0f);
}

TEST_F(MenuTest, LoadingRoutineStepsOncePerFrameFromItsStartAndEndsAtExactly100WhenTheLoadIsDone) {
    openMenu();
    menu->loadingProgress = std::make_shared<engine::AsyncOperation>();  // a load that never finishes
    // The coroutine runs up to its first wait inside this call, so one step is already done before
    // any frame passes.
    menu->StartCoroutine(menu->showProgress());
    EXPECT_FLOAT_EQ(menu->counter, 0.5f);  // the first step runs at once
    // One step at the start plus 119 frames makes 120 steps of 0.5, which is 60.
    frames(119);
    EXPECT_FLOAT_EQ(menu->counter, 60.0f);

    // A finished load: the routine jumps to exactly 100 at its next step.
    std::ofstream(::testing::TempDir() + "/extra.json") << R"({"scene": "extra", "objects": []})";
    // Has to be set before the load starts, so that the load finishes without waiting extra
    // frames.
    eng.setLoadFrames(0);
    // Replaces the operation under the running coroutine, which shows that it looks at
    // loadingProgress again on each step instead of keeping the first one.
    menu->loadingProgress = eng.loadSceneFileAsync(::testing::TempDir() + "/extra.json", 5, true);
    frames(2);
    ASSERT_TRUE(menu->loadingProgress->isDone());
    // Compared exactly: easing alone would still be close to 60 here, so only the jump on
    // completion can give 100.
    EXPECT_EQ(menu->counter, 100.0f);
}

TEST_F(MenuTest, ASecondTapOnTheRiderWhileTheLevelLoadsStartsNothingMore) {
    openMenu();
    eng.prefs().setInt(keys::kLoadLevel, 1);
    menu->bikerSelectionOptions(1);
    // Holding a shared pointer keeps the first operation alive, so a second load could not end up
    // at the same address and pass the comparison below.
    const std::shared_ptr<engine::AsyncOperation> first = menu->loadingProgress;
    ASSERT_NE(first, nullptr);
    // Cleared between the taps so that any write by the second tap would be visible.
    eng.prefs().setInt(keys::kPauseAdCallDB, 0);
    menu->bikerSelectionOptions(1);  // the rider panel is still up until the next refresh
    EXPECT_EQ(menu->loadingProgress, first);
    EXPECT_EQ(pref(keys::kPauseAdCallDB), 0);
    frames(5);
    // kLoadLevel 1 is used as the build index: index 0 is the menu and the levels start at 1.
    EXPECT_EQ(eng.activeSceneIndex(), 1);
    EXPECT_FALSE(eng.sceneLoadPending());
}

// ---- first frame ----

TEST_F(MenuTest, FirstRunWritesTheFirstRunValuesAndOpensOnThePlayScreen) {
    // The preference store is empty here, which is what makes this a first run.
    openMenu();
    EXPECT_EQ(pref(keys::kSecondTime), 1);
    EXPECT_EQ(pref(keys::kCash), 5000);
    EXPECT_EQ(pref(keys::kLevelsClearedAmature), 1);
    EXPECT_EQ(pref(keys::kLevelsClearedPro), 1);
    EXPECT_EQ(pref(keys::vehicleOwned(0)), 1);
    EXPECT_EQ(pref(keys::bikerOwned(0)), 1);
    EXPECT_TRUE(active("MenuCanvas/PlayPanel"));
    EXPECT_FALSE(active("MenuCanvas/SettingsPanel"));
    EXPECT_EQ(obj("MenuCanvas/PlayPanel/Cash").getComponent<engine::Text>()->text, "5000");
    EXPECT_EQ(eng.application().sleepTimeout, -1);
}

struct StoredIndexCase {
    const char* name;
    int stored;
    int shown;  // the model index shown and counted
};

// Uses one stored number for both bike and rider, though the scene has six bikes and four riders.
class StoredChoice : public MenuTest, public ::testing::WithParamInterface<StoredIndexCase> {};

TEST_P(StoredChoice, ShowsTheStoredBikeAndRiderOrTheFirstOnesForIndicesTheSceneLacks) {
    // A first run writes this key itself; setting it beforehand makes the menu open as on a later
    // run.
    eng.prefs().setInt(keys::kSecondTime, 1);
    eng.prefs().setInt(keys::kSelectedVehicle, GetParam().stored);
    eng.prefs().setInt(keys::kSelectedBiker, GetParam().stored);
    openMenu();
    EXPECT_EQ(menu->vehicleCounter, GetParam().shown);
    EXPECT_EQ(menu->bikerCounter, GetParam().shown);
    // Walks over every model, so a second one left visible fails as surely as a wrong one.
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(active("Showroom/Turntable/Bike" + std::to_string(b)), b == GetParam().shown) << "bike " << b;
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(active("Showroom/Riders/Rider" + std::to_string(r)), r == GetParam().shown) << "rider " << r;
    // The stored choice itself is left alone.
    EXPECT_EQ(pref(keys::kSelectedVehicle), GetParam().stored);
    EXPECT_EQ(eng.application().sleepTimeout, -1);  // the rest of the set-up still ran
}

// 99 and -1 both fall back to model 0 on screen, while the preference keeps 99 or -1.
INSTANTIATE_TEST_SUITE_P(Indices, StoredChoice,
                         ::testing::Values(StoredIndexCase{"First", 0, 0}, StoredIndexCase{"Third", 2, 2},
                                           StoredIndexCase{"PastTheEnd", 99, 0}, StoredIndexCase{"Negative", -1, 0}),
                         testsupport::CaseName{});

// ---- level unlocks and pages ----

struct CounterCase {
    const char* name;
    int counter;
    // Zero-based, with -1 when no level is open.
    int selected;
    int page;
    int unlocked;  // lock overlays hidden, from the first
};

class LevelCounter : public MenuTest, public ::testing::WithParamInterface<CounterCase> {};

// The counter is the number of open levels. The last open one is selected and its page is shown,
// with four levels to a page.
TEST_P(LevelCounter, UnlocksSelectsAndPagesWithoutPassingTheLastLevel) {
    openMenu();
    eng.prefs().setInt(keys::kMode, keys::kModePro);
    // Set after openMenu, because a first run stores 1 in this counter.
    eng.prefs().setInt(keys::kLevelsClearedPro, GetParam().counter);
    menu->updateLevels();
    EXPECT_EQ(menu->selectedLevel, GetParam().selected);
    EXPECT_EQ(menu->scrollCounter, GetParam().page);
    for (int i = 0; i < 20; ++i) {
        // Level numbers are padded to two digits. For i = 8 the path is Page3/Level09, and for i =
        // 9 it is Page3/Level10.
        const std::string lock = "MenuCanvas/LevelPanel/Pages/Page" + std::to_string(i / 4 + 1) + "/Level" +
                                 (i < 9 ? "0" : "") + std::to_string(i + 1) + "/Lock";
        EXPECT_EQ(active(lock), i >= GetParam().unlocked) << "level " << i + 1;
    }
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(active("MenuCanvas/LevelPanel/Pages/Page" + std::to_string(p + 1)), p == GetParam().page);
}

// Counter 5 selects index 4 on page 4 / 4 = 1, while 4 still selects index 3 on page 0. From 20
// upwards everything is held at index 19 and page 4, so 21 or 1000 never points past the list.
// Zero and negative counters select nothing and show the first page.
INSTANTIATE_TEST_SUITE_P(Counters, LevelCounter,
                         ::testing::Values(CounterCase{"None", 0, -1, 0, 0}, CounterCase{"Negative", -4, -1, 0, 0},
                                           CounterCase{"One", 1, 0, 0, 1}, CounterCase{"Four", 4, 3, 0, 4},
                                           CounterCase{"Five", 5, 4, 1, 5}, CounterCase{"Twelve", 12, 11, 2, 12},
                                           CounterCase{"Sixteen", 16, 15, 3, 16}, CounterCase{"Seventeen", 17, 16, 4, 17},
                                           CounterCase{"Twenty", 20, 19, 4, 20},
                                           CounterCase{"AllCleared", 21, 19, 4, 20},
                                           CounterCase{"Huge", 1000, 19, 4, 20}),
                         testsupport::CaseName{});

TEST_F(MenuTest, ContinuingInProModeRecordsTheOfferedLevelOrKeepsTheLastOneWhenNoneIsOpen) {
    openMenu();
    eng.prefs().setInt(keys::kMode, keys::kModePro);
    eng.prefs().setInt(keys::kLevelsClearedPro, 6);
    menu->modeSelectionScreenOptions(1);
    // The offered level has index 5 and is recorded as 6, since recorded levels count from 1.
    EXPECT_EQ(pref(keys::kLoadLevel), 6);
    EXPECT_EQ(menu->currentState, MainMenuState::VehicleSelectionScreen);
    // No pro level open (saved data from elsewhere): the menu itself is never recorded as the level.
    eng.prefs().setInt(keys::kLevelsClearedPro, 0);
    menu->modeSelectionScreenOptions(1);
    // With selectedLevel at -1, recording index + 1 would store 0, the build index of the menu.
    // The earlier 6 has to survive instead.
    EXPECT_EQ(menu->selectedLevel, -1);
    EXPECT_EQ(pref(keys::kLoadLevel), 6);
}

TEST_F(MenuTest, ALevelButtonPastTheLevelListRecordsNothing) {
    openMenu();
    // The argument is zero-based, so 20 is the first index past the twenty levels. The call must
    // neither write the key nor leave the play screen.
    menu->selectLevel(20);
    EXPECT_FALSE(eng.prefs().hasKey(keys::kLoadLevel));
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
    menu->selectLevel(9);
    // Index 9 is recorded as level 10.
    EXPECT_EQ(pref(keys::kLoadLevel), 10);
    EXPECT_EQ(menu->currentState, MainMenuState::VehicleSelectionScreen);
}

// ---- prices ----

struct PriceCase {
    const char* name;
    const char* text;
    // Empty when the text is not accepted as a price, which differs from a valid price of 0.
    std::optional<int32_t> price;
};

class PriceText : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceText, ParsesOnlyWholeNonNegativeNumbers) { EXPECT_EQ(MainMenuScript::parsePrice(GetParam().text), GetParam().price); }

// Blanks around the number, leading zeros and one plus sign are accepted. 2147483647 is the
// largest 32-bit signed value, so one more is rejected instead of wrapping. A digit prefix is not
// enough: "12a", "12.5" and "3,000" give no price.
INSTANTIATE_TEST_SUITE_P(
    Texts, PriceText,
    ::testing::Values(PriceCase{"Plain", "3000", 3000}, PriceCase{"Zero", "0", 0}, PriceCase{"Blanks", " 150\t", 150},
                      PriceCase{"LeadingZeros", "0042", 42}, PriceCase{"Largest", "2147483647", 2147483647},
                      PriceCase{"TooLarge", "2147483648", std::nullopt}, PriceCase{"Negative", "-5", std::nullopt},
                      PriceCase{"Plus", "+5", 5}, PriceCase{"SignOnly", "+", std::nullopt}, PriceCase{"Grouped", "3,000", std::nullopt},
                      PriceCase{"Decimal", "12.5", std::nullopt}, PriceCase{"Trailing", "12a", std::nullopt},
                      PriceCase{"Words", "free", std::nullopt}, PriceCase{"Empty", "", std::nullopt},
                      PriceCase{"OnlyBlanks", "  ", std::nullopt}),
    testsupport::CaseName{});

struct BuyCase {
    const char* name;
    bool bike;  // bike screen (else rider screen)
};

// Runs the same check on both shop screens, whose prices, counters and ownership keys are
// separate.
class UnparsablePrice : public MenuTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(UnparsablePrice, BuysNothingWritesNothingAndNamesTheText) {
    openMenu();
    if (GetParam().bike) {
        menu->vehiclePrices[0] = "lots";
        menu->vehicleCounter = 0;
        // A first run marks model 0 as owned, so ownership is cleared to make it something that
        // can still be bought.
        eng.prefs().setInt(keys::vehicleOwned(0), 0);
    } else {
        menu->bikerPrices[0] = "lots";
        menu->bikerCounter = 0;
        eng.prefs().setInt(keys::bikerOwned(0), 0);
    }
    // Taken after the case's own writes, so that any difference later comes from the purchase
    // attempt alone.
    const auto before = eng.prefs().all();
    if (GetParam().bike)
        menu->carSelectionOptions(4);
    else
        menu->bikerSelectionOptions(4);
    // Comparing the whole store catches a write to any key, not just to cash or ownership.
    EXPECT_EQ(eng.prefs().all(), before);
    // The bad text must appear in quotes in exactly one warning, so whoever edits the scene can
    // find it.
    EXPECT_EQ(logCount(engine::LogLevel::Warning, "\"lots\""), 1);
    // No delayed call may be left pending, as nothing was bought.
    EXPECT_FALSE(menu->IsInvoking(GetParam().bike ? "BuyMessageDestroy" : "BuyMessageDestroy1"));
}

INSTANTIATE_TEST_SUITE_P(Screens, UnparsablePrice, ::testing::Values(BuyCase{"Bike", true}, BuyCase{"Rider", false}),
                         testsupport::CaseName{});

// Cash starts 647 below the largest int, so a larger addition has to stop at 2147483647 instead of
// turning negative. The reward flag must still be cleared, or the reward would be paid again at
// the next opening.
TEST_F(MenuTest, CashArithmeticSaturatesInsteadOfWrapping) {
    eng.prefs().setInt(keys::kCash, 2147483000);
    eng.prefs().setInt(keys::kRewardWatched, 1);
    openMenu();
    EXPECT_EQ(pref(keys::kCash), 2147483647);
    EXPECT_EQ(pref(keys::kRewardWatched), 0);
}

// ---- click sound ----

struct ClickCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. They
    // give operations with different names one common signature.
    void (*op)(MainMenuScript&, int);
    int unhandled;  // a code the screen does nothing with or only logs
};

class ClickFirst : public MenuTest, public ::testing::WithParamInterface<ClickCase> {};

// Calls each operation while the play screen is up, with a code that changes no state. The click
// therefore cannot depend on the code being known or on the matching screen being shown.
TEST_P(ClickFirst, EveryOptionOperationClicksOnceWhateverTheCode) {
    openMenu();
    engine::AudioSource& click = *obj("Audio/Click").getComponent<engine::AudioSource>();
    // Counted from here, so clicks made while opening the menu do not matter.
    const int before = click.oneShotCount();
    GetParam().op(*menu, GetParam().unhandled);
    EXPECT_EQ(click.oneShotCount(), before + 1);
    EXPECT_EQ(click.lastOneShot(), "click");
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ClickFirst,
    ::testing::Values(ClickCase{"Play", [](MainMenuScript& m, int o) { m.playScreenOptions(o); }, 7},
                      ClickCase{"Settings", [](MainMenuScript& m, int o) { m.settingsScreenOptions(o); }, 3},
                      ClickCase{"Mode", [](MainMenuScript& m, int o) { m.modeSelectionScreenOptions(o); }, 6},
                      ClickCase{"Level", [](MainMenuScript& m, int o) { m.levelScreenOption(o); }, 4},
                      ClickCase{"LevelButtonPastTheList", [](MainMenuScript& m, int o) { m.selectLevel(o); }, 25},
                      ClickCase{"Bike", [](MainMenuScript& m, int o) { m.carSelectionOptions(o); }, 6},
                      ClickCase{"Rider", [](MainMenuScript& m, int o) { m.bikerSelectionOptions(o); }, 6},
                      ClickCase{"Modification", [](MainMenuScript& m, int o) { m.vehicleModificationOptions(o); }, 4}),
    testsupport::CaseName{});

// ---- camera views ----

struct ViewCase {
    const char* name;
    int view;
    const char* anchor;  // "" = the camera stays where it is
};

class CameraView : public MenuTest, public ::testing::WithParamInterface<ViewCase> {};

// Starts the camera away from both anchors and turned around, so position and rotation both have
// to move.
TEST_P(CameraView, GlidesToTheAnchorInOneSecond) {
    openMenu();
    engine::GameObject& cam = obj("Main Camera");
    cam.transform().setPosition({9, 9, 9});
    cam.transform().setEulerAngles({0, 180, 0});
    menu->ChangeCameraView(GetParam().view);
    if (std::string(GetParam().anchor).empty()) {
        // One frame more than a full glide, so a late movement would show as well.
        frames(61);
        EXPECT_EQ(cam.transform().position(), (engine::Vector3{9, 9, 9}));
        return;
    }
    const engine::Transform& anchor = obj(GetParam().anchor).transform();
    frames(30);
    // Halfway through, the camera must not have arrived yet, which rules out a jump on the first
    // frame.
    EXPECT_NE(cam.transform().position(), anchor.position());
    frames(30);
    EXPECT_EQ(cam.transform().position(), anchor.position());
    // Position is compared exactly, but rotation within 0.01 degrees, as the same orientation can
    // be held in slightly different quaternion values.
    EXPECT_NEAR(engine::Quaternion::angle(cam.transform().rotation(), anchor.rotation()), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Views, CameraView,
                         ::testing::Values(ViewCase{"Bike", 1, "CameraAnchors/BikeView"},
                                           ViewCase{"Rider", 2, "CameraAnchors/RiderView"},
                                           ViewCase{"Other", 3, ""}),
                         testsupport::CaseName{});

// ---- settings toggles ----

TEST_F(MenuTest, ASettingsToggleSavesTheSettingBeforeAMissingIndicatorOrMusicSourceEndsIt) {
    openMenu();
    // No music source: the choice is still saved and shown, then the toggle ends naming the field.
    menu->musicSource = {};
    menu->settingsScreenOptions(2);
    // Matches the entire message, which names the operation, the object's path and the missing
    // field.
    EXPECT_EQ(eng.log().countExact("MainMenuScript.settingsScreenOptions on " + menu->gameObject().path() +
                                   ": MainMenuScript.musicSource is not set or was destroyed"),
              1);
    // These three checks fix the order of the toggle: save the preference, update the status and
    // show the indicator, and only then touch the music source.
    EXPECT_EQ(pref(keys::kMusic), MainMenuScript::OFF);
    EXPECT_EQ(menu->musicStatus, MainMenuScript::OFF);
    EXPECT_TRUE(active("MenuCanvas/SettingsPanel/Music/Off"));

    // No "off" element: the setting is saved and the listener is left as it was.
    menu->soundOnOff.resize(1);
    menu->settingsScreenOptions(1);
    EXPECT_EQ(pref(keys::kSound), MainMenuScript::OFF);
    EXPECT_EQ(menu->soundStatus, MainMenuScript::OFF);
    // Still at full volume, because the toggle ends at the missing indicator, before it reaches
    // the listener.
    EXPECT_EQ(eng.audio().listenerVolume(), 1.0f);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "soundOnOff has no element 1"), 1);
}

// ---- panel refresh ----

TEST_F(MenuTest, PanelRefreshOfTheModificationScreenOnlyLogs) {
    openMenu();
    menu->GameStateUpdate(static_cast<int>(MainMenuState::ModificationScreen));
    menu->GameStateUpdate(42);
    EXPECT_EQ(eng.log().countExact("Error in GameStateUpdate Method!!!"), 2);
    EXPECT_TRUE(active("MenuCanvas/PlayPanel"));
}

}  // namespace
