// The menu's small components: the cross-promotion format pick, the drifting glow, the delayed additive
// loader, the screenshot key, the turntable, the rider shown in a level and the engine-off test hook.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/pref_keys.h"
#include "menu/first_level_loading.h"
#include "menu/game_format.h"
#include "menu/player_selector.h"
#include "menu/rotate_glow.h"
#include "menu/rotate_vehicle.h"
#include "menu/scroll_rect_snap.h"
#include "platform/components/kits/car_controller.h"
#include "platform/components/promo/cross_promo_controller.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;

// Adds nothing to the engine fixture; it gives the one-off widget tests a suite name of their own.
class WidgetTest : public EngineTest {};

// ---- GameFormat ----

constexpr const char* kPromo = R"({"scene": "t", "objects": [
  {"name": "Promo", "components": [
     {"class": "CrossPromoController", "enabled": false},
     {"class": "GameFormat", "GFNum": %d, "action": "act.json", "simulation": "sim.json", "racing": "race.json",
      "acesser": "/Promo"}]}]})";

class GameFormatTest : public EngineTest {
protected:
    // Fills the %d in the scene text with the format number, then runs one frame so the component
    // can act on it. The buffer must hold the whole scene, because snprintf cuts off longer text
    // and the JSON would no longer parse.
    void loadWith(int gfNum) {
        char buf[512];
        std::snprintf(buf, sizeof buf, kPromo, gfNum);
        load(buf);
        frames(1);
    }
    GameFormat& format() { return *obj("Promo").getComponent<GameFormat>(); }
    engine::CrossPromoController& promo() { return *obj("Promo").getComponent<engine::CrossPromoController>(); }
};

struct FormatCase {
    const char* name;
    int gfNum;
    const char* address;
};

class GameFormatChosen : public GameFormatTest, public ::testing::WithParamInterface<FormatCase> {};

// Numbers 1 to 3 are a fixed choice: the address is handed over, but the controller, disabled in
// the scene, stays disabled and shows nothing.
TEST_P(GameFormatChosen, GivesThatAddressAndLeavesTheSwitchAlone) {
    loadWith(GetParam().gfNum);
    EXPECT_EQ(promo().descriptorUrl(), GetParam().address);
    EXPECT_FALSE(promo().enabled());
    EXPECT_EQ(promo().timesShown(), 0);
    EXPECT_EQ(format().GFNum, GetParam().gfNum);
}

INSTANTIATE_TEST_SUITE_P(Formats, GameFormatChosen,
                         ::testing::Values(FormatCase{"Action", 1, "act.json"}, FormatCase{"Simulation", 2, "sim.json"},
                                           FormatCase{"Racing", 3, "race.json"}),
                         testsupport::CaseName{});

struct RandomCase {
    const char* name;
    int gfNum;
};

// Derives from the plain gtest base because the body creates a fresh engine for each run.
class GameFormatRandom : public ::testing::TestWithParam<RandomCase> {};

// A number outside 1 to 3 asks for a random format, and the pick is written back to GFNum. If the
// three are drawn evenly, the chance that 200 runs miss one of them is about 3 * (2/3)^200, which
// is practically zero.
TEST_P(GameFormatRandom, PicksEachOfTheThreeFormatsAndSwitchesTheControllerOn) {
    // Slot 0 is a filler so that GFNum can be used directly as the index.
    const char* addresses[] = {"", "act.json", "sim.json", "race.json"};
    std::set<int> picked;
    for (int run = 0; run < 200; ++run) {
        // A fixture used as an ordinary object. It needs a TestBody because that is pure virtual
        // in gtest, and the using lines make the protected helpers callable from here. Its
        // destructor ends the engine before the next run begins.
        struct Run : EngineTest {
            void TestBody() override {}
            using EngineTest::frames;
            using EngineTest::load;
            using EngineTest::obj;
        } t;
        char buf[512];
        std::snprintf(buf, sizeof buf, kPromo, GetParam().gfNum);
        t.load(buf);
        t.frames(1);
        auto& f = *t.obj("Promo").getComponent<GameFormat>();
        auto& p = *t.obj("Promo").getComponent<engine::CrossPromoController>();
        // These two are ASSERTs because GFNum indexes the address array below; a value outside 1
        // to 3 would read past it.
        ASSERT_GE(f.GFNum, 1);
        ASSERT_LE(f.GFNum, 3);
        EXPECT_EQ(p.descriptorUrl(), addresses[f.GFNum]);
        EXPECT_TRUE(p.enabled());
        // Unlike a fixed choice, a random pick also leads to the address being shown.
        EXPECT_EQ(p.lastShown(), addresses[f.GFNum]);
        picked.insert(f.GFNum);
    }
    EXPECT_EQ(picked, (std::set<int>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Numbers, GameFormatRandom,
                         ::testing::Values(RandomCase{"Zero", 0}, RandomCase{"Four", 4}, RandomCase{"Negative", -1}),
                         testsupport::CaseName{});

// ---- RotateGlow ----

struct GlowCase {
    const char* name;
    float frameTime;
    int frames;  // frames covering 10 s
};

class RotateGlowDrift : public EngineTest, public ::testing::WithParamInterface<GlowCase> {};

// The offset grows by 0.1 per second on both axes, so 600 frames of 1/60 s give 600 / 60 * 0.1 =
// 1. The rate and val fields in the scene have values that would give a different result if they
// were used. The tolerance allows for rounding summed over hundreds of frames.
TEST_P(RotateGlowDrift, ReachesOffsetOneAfterTenSecondsWhateverTheSceneRates) {
    load(R"({"scene": "t", "materials": {"Glow": {"color": [1, 1, 1, 1]}}, "objects": [
      {"name": "Glow", "components": [{"class": "RotateGlow", "mat": "Glow", "rate_x": 5, "rate_y": -3,
                                       "val_x": 7, "val_y": 7}]}]})");
    frames(GetParam().frames, GetParam().frameTime);
    const engine::Vector2 offset = eng.materials().get("Glow")->mainTextureOffset;
    EXPECT_NEAR(offset.x, 1.0f, 1e-3f);
    EXPECT_NEAR(offset.y, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RotateGlowDrift,
                         ::testing::Values(GlowCase{"Sixty", 1.0f / 60.0f, 600}, GlowCase{"Thirty", 1.0f / 30.0f, 300},
                                           GlowCase{"Fifty", 0.02f, 500}),
                         testsupport::CaseName{});

// ---- firstLevelLoading ----

class FirstLevelLoadingTest : public EngineTest {
protected:
    // The preparations come before the load because the component acts as soon as the scene is
    // loaded. Scene 14 needs a build list of 15 entries, counted from 0, and the time scale starts
    // at 0.5 so that its reset to 1 can be seen.
    void SetUp() override {
        std::vector<std::string> list(15, std::string(KICKSTAND_CONTENT_DIR) + "/scenes/level01.json");
        eng.setBuildList(list);
        eng.time().timeScale = 0.5f;
        eng.holdSceneLoads(true);  // the added scene never finishes
        load(R"({"scene": "t", "objects": [{"name": "Loader", "components": [
                  {"class": "firstLevelLoading", "loadingPanel": "/Cover"}]},
                  {"name": "Cover", "components": []}]})");
    }
};

TEST_F(FirstLevelLoadingTest, AddsScene14After2sAndHidesTheCoverAt9sEvenIfTheLoadIsStillRunning) {
    // Holds before any frame has been run. The delays below rely on it, since at half speed scaled
    // time would need twice as many frames.
    EXPECT_EQ(eng.time().timeScale, 1.0f);
    frames(119, 1.0f / 60.0f);  // 1.98 s
    EXPECT_FALSE(eng.sceneLoadPending());
    // Brings the total to 121 frames, just over 2 s.
    frames(2, 1.0f / 60.0f);
    EXPECT_TRUE(eng.sceneLoadPending());
    frames(417, 1.0f / 60.0f);  // 8.98 s
    EXPECT_TRUE(obj("Cover").activeSelf());
    // Brings the total to 119 + 2 + 417 + 2 = 540 frames of 1/60 s, the 9 s mark.
    frames(2, 1.0f / 60.0f);
    EXPECT_FALSE(obj("Cover").activeSelf());
    // The load is still held, so the cover was hidden by time alone and not by the load finishing.
    EXPECT_TRUE(eng.sceneLoadPending());
    EXPECT_EQ(eng.activeSceneIndex(), 0);  // nothing was unloaded
}

// ---- screns ----

TEST_F(WidgetTest, TheCKeyAsksForZopPngAtFourTimesTheScreen) {
    load(R"({"scene": "t", "objects": [{"name": "Dev", "components": [{"class": "screns"}]}]})");
    frames(2);
    // Two frames without the key make sure that nothing is captured at start.
    EXPECT_TRUE(eng.screen().screenshots().empty());
    eng.input().tap(engine::KeyCode::C);
    frames(1);
    // An ASSERT, because the next lines read element 0.
    ASSERT_EQ(eng.screen().screenshots().size(), 1u);
    EXPECT_EQ(eng.screen().screenshots()[0].file, "Zop.png");
    EXPECT_EQ(eng.screen().screenshots()[0].superSize, 4);
    frames(3);  // held or not, only the frame the key went down counts
    EXPECT_EQ(eng.screen().screenshots().size(), 1u);
}

// ---- RotateVehicle ----

struct TurnCase {
    const char* name;
    float frameTime;
};

class RotateVehicleTurn : public EngineTest, public ::testing::WithParamInterface<TurnCase> {};

// The turn per frame is 20 * 0.02 = 0.4 degrees, so five frames give 2 degrees at 120 and at 20
// frames per second alike. Using the real frame time would make the two cases differ.
TEST_P(RotateVehicleTurn, TurnsByTwentyTimesThePhysicsStepEveryFrame) {
    eng.time().fixedDeltaTime = 0.02f;
    load(R"({"scene": "t", "objects": [{"name": "Table", "rotation": [0, 10, 0],
             "components": [{"class": "RotateVehicle"}]}]})");
    // The angle is read after this frame, so start-up is not counted among the five turns.
    frames(1, GetParam().frameTime);  // Start only
    const float before = obj("Table").transform().eulerAngles().y;
    frames(5, GetParam().frameTime);
    EXPECT_NEAR(obj("Table").transform().eulerAngles().y - before, 5 * 0.4f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RotateVehicleTurn,
                         ::testing::Values(TurnCase{"Fast", 1.0f / 120.0f}, TurnCase{"Slow", 1.0f / 20.0f}),
                         testsupport::CaseName{});

// ---- PlayerSelector ----

struct RiderCase {
    const char* name;
    int selected;
    int shown;  // -1: none shown
};

class PlayerSelectorShow : public EngineTest, public ::testing::WithParamInterface<RiderCase> {};

// All riders start inactive, so one is visible only if the selector switched it on. Unlike the
// menu, which falls back to the first rider, an index of 3 or -1 leaves all of them hidden.
TEST_P(PlayerSelectorShow, ShowsTheChosenRiderOnly) {
    eng.prefs().setInt(keys::kSelectedBiker, GetParam().selected);
    load(R"({"scene": "t", "objects": [{"name": "Bike", "components": [
               {"class": "PlayerSelector", "CurrentPlayer": ["/Bike/R0", "/Bike/R1", "/Bike/R2"]}],
             "children": [{"name": "R0", "active": false, "components": []},
                          {"name": "R1", "active": false, "components": []},
                          {"name": "R2", "active": false, "components": []}]}]})");
    frames(1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(obj("Bike/R" + std::to_string(r)).activeSelf(), r == GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Riders, PlayerSelectorShow,
                         ::testing::Values(RiderCase{"First", 0, 0}, RiderCase{"Last", 2, 2},
                                           RiderCase{"PastTheModels", 3, -1}, RiderCase{"Negative", -1, -1}),
                         testsupport::CaseName{});

// ---- ScrollRectSnap ----

TEST_F(WidgetTest, ScrollRectSnapLogsTheButtonSpacingOnceAndMeasuresEveryFrame) {
    load(R"({"scene": "t", "objects": [
      {"name": "Row", "components": [{"class": "ScrollRectSnap", "bttn": ["/B0", "/B1", "/B2"], "center": "/Mid"}]},
      {"name": "B0", "position": [0, 0, 0], "components": []},
      {"name": "B1", "position": [212.5, 0, 0], "components": []},
      {"name": "B2", "position": [425, 0, 0], "components": []},
      {"name": "Mid", "position": [200, 0, 0], "components": []}]})");
    frames(3);
    EXPECT_EQ(eng.log().countExact("212.5"), 1);
    const ScrollRectSnap& snap = *obj("Row").getComponent<ScrollRectSnap>();
    ASSERT_EQ(snap.distance.size(), 3u);
    // Button 2 is at 425 and the centre at 200, so the distance is 225, without a sign.
    EXPECT_FLOAT_EQ(snap.distance[2], 225.0f);
    // Moving the centre onto button 2 must show after a single frame: 0 for that button and 425
    // for button 0.
    obj("Mid").transform().setPosition({425, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(snap.distance[2], 0.0f);
    EXPECT_FLOAT_EQ(snap.distance[0], 425.0f);
}

// ---- TestScript ----

TEST_F(WidgetTest, TestScriptSwitchesTheCarEngineOffAndRunsTime) {
    // Time starts stopped and the car's engine starts on, so both changes have to come from the
    // component. They must also happen in one frame, even with a time scale of 0.
    eng.time().timeScale = 0;
    load(R"({"scene": "t", "objects": [{"name": "Car", "components": [
               {"class": "CarController", "engineRunning": true}, {"class": "TestScript"}]}]})");
    frames(1);
    EXPECT_FALSE(obj("Car").getComponent<engine::CarController>()->engineRunning);
    EXPECT_EQ(eng.time().timeScale, 1.0f);
}

}  // namespace
